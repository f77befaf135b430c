// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

// The main window's texts and form rules as its views reach them: `MainRules` in QML.
class MainRules : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The eight break pictograms, in the order the icon picker offers them.
    Q_PROPERTY(QStringList breakIcons READ breakIcons CONSTANT)
    // Said under a time field whose text reads as no time of day.
    Q_PROPERTY(QString timeFormatMessage READ timeFormatMessage CONSTANT)

public:
    using QObject::QObject;

    static QStringList breakIcons();
    static QString timeFormatMessage();

    Q_INVOKABLE static QString intervalLine(int intervalMinutes, int durationSeconds);
    Q_INVOKABLE static QString deleteQuestion(const QString& breakName);
    Q_INVOKABLE static int formNumber(const QString& text);
    // The typed text as a time of day, HH:MM; empty when it reads as none.
    Q_INVOKABLE static QString timeOfDay(const QString& text);
    Q_INVOKABLE static QJsonArray toggledDay(const QList<int>& days, int day);
    Q_INVOKABLE static QJsonObject quickBreakFaults(const QJsonObject& fields);
};
