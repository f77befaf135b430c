// SPDX-License-Identifier: GPL-3.0-or-later
#include "history/HistoryEvent.h"

#include <array>
#include <utility>

namespace {

template <typename Enum, std::size_t N>
QString textOf(const std::array<std::pair<Enum, const char*>, N>& words, Enum value)
{
    for (const auto& [known, word] : words)
        if (known == value)
            return QLatin1String(word);
    return {};
}

template <typename Enum, std::size_t N>
std::optional<Enum> valueOf(const std::array<std::pair<Enum, const char*>, N>& words, const QString& text)
{
    for (const auto& [known, word] : words)
        if (text == QLatin1String(word))
            return known;
    return std::nullopt;
}

using Kind = HistoryEvent::Kind;
using Outcome = HistoryEvent::Outcome;
using Reason = HistoryEvent::Reason;

constexpr std::array kindWords{std::pair{Kind::Break, "break"}, std::pair{Kind::Postponed, "postponed"},
                               std::pair{Kind::NaturalBreak, "natural"}, std::pair{Kind::Held, "held"}};
constexpr std::array outcomeWords{std::pair{Outcome::Completed, "completed"}, std::pair{Outcome::Skipped, "skipped"},
                                  std::pair{Outcome::Quit, "quit"}, std::pair{Outcome::Restored, "restored"},
                                  std::pair{Outcome::Interrupted, "interrupted"}};
constexpr std::array reasonWords{std::pair{Reason::Notice, "notice"},
                                 std::pair{Reason::Tray, "tray"},
                                 std::pair{Reason::Idle, "idle"},
                                 std::pair{Reason::Locked, "locked"},
                                 std::pair{Reason::FullscreenApp, "fullscreen"},
                                 std::pair{Reason::Call, "call"}};

} // namespace

QString HistoryEvent::kindText(Kind kind)
{
    return textOf(kindWords, kind);
}
std::optional<HistoryEvent::Kind> HistoryEvent::kindFrom(const QString& text)
{
    return valueOf(kindWords, text);
}
QString HistoryEvent::outcomeText(Outcome outcome)
{
    return textOf(outcomeWords, outcome);
}
std::optional<HistoryEvent::Outcome> HistoryEvent::outcomeFrom(const QString& text)
{
    return valueOf(outcomeWords, text);
}
QString HistoryEvent::reasonText(Reason reason)
{
    return textOf(reasonWords, reason);
}
std::optional<HistoryEvent::Reason> HistoryEvent::reasonFrom(const QString& text)
{
    return valueOf(reasonWords, text);
}
