// SPDX-License-Identifier: GPL-3.0-or-later
#include "store/PrettyJson.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

// Strings, numbers, booleans and null, escaped and formatted by Qt's own writer.
QByteArray scalarJson(const QJsonValue& value)
{
    // A JSON document holds an array or an object at the top, so the scalar is wrapped in an array
    // and the brackets are cut off: true becomes [true], 6 bytes, and mid(1, 4) gives true back.
    const QByteArray wrapped = QJsonDocument(QJsonArray{value}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

void appendValue(QByteArray& out, const QJsonValue& value, int depth);

template <typename Entries, typename AppendEntry>
void appendContainer(QByteArray& out, const Entries& entries, char open, char close, int depth,
                     AppendEntry appendEntry)
{
    out += open;
    if (entries.isEmpty()) {
        out += close;
        return;
    }
    // Entries sit one level deeper than the closing bracket: at depth 1 they get 4 spaces and the
    // bracket 2.
    const QByteArray innerIndent((depth + 1) * 2, ' ');
    bool first = true;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        // The separator goes before each entry, so no comma follows the last one.
        out += first ? "\n" : ",\n";
        first = false;
        out += innerIndent;
        appendEntry(it);
    }
    out += '\n';
    out += QByteArray(depth * 2, ' ');
    out += close;
}

void appendValue(QByteArray& out, const QJsonValue& value, int depth)
{
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        appendContainer(out, object, '{', '}', depth, [&](QJsonObject::const_iterator it) {
            // Keys take the same path as string values, so quotes and control characters in them
            // are escaped too.
            out += scalarJson(it.key());
            out += ": ";
            appendValue(out, it.value(), depth + 1);
        });
    } else if (value.isArray()) {
        const QJsonArray array = value.toArray();
        appendContainer(out, array, '[', ']', depth,
                        [&](QJsonArray::const_iterator it) { appendValue(out, *it, depth + 1); });
    } else {
        out += scalarJson(value);
    }
}

} // namespace

QByteArray toPrettyJson(const QJsonObject& object)
{
    QByteArray out;
    appendValue(out, object, 0);
    return out;
}
