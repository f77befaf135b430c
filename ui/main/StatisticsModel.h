// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "history/HistorySummary.h"
#include "ui/Program.h"

#include <QObject>
#include <QPointer>
#include <QQmlParserStatus>
#include <QTimeZone>
#include <QTimer>
#include <QVariantList>
#include <QtQml/qqml.h>

// The statistics page's figures: a year of history asked for when the page is made and again whenever the
// history changes or the day ends, summed up on the local days of the computer's clock.
class StatisticsModel : public QObject, public QQmlParserStatus
{
    Q_OBJECT
    QML_ELEMENT
    Q_INTERFACES(QQmlParserStatus)
    Q_PROPERTY(Program* program MEMBER m_program REQUIRED)
    // False until the history's first answer.
    Q_PROPERTY(bool loaded READ isLoaded NOTIFY summaryChanged)
    // Whether anything at all counted today, or in the recent days.
    Q_PROPERTY(bool anythingToday READ anythingToday NOTIFY summaryChanged)
    Q_PROPERTY(bool anythingRecent READ anythingRecent NOTIFY summaryChanged)
    Q_PROPERTY(QString takenText READ takenText NOTIFY summaryChanged)
    Q_PROPERTY(QString skippedText READ skippedText NOTIFY summaryChanged)
    Q_PROPERTY(QString postponedText READ postponedText NOTIFY summaryChanged)
    Q_PROPERTY(QString minutesText READ minutesText NOTIFY summaryChanged)
    Q_PROPERTY(QString dueShareText READ dueShareText NOTIFY summaryChanged)
    Q_PROPERTY(QString streakText READ streakText NOTIFY summaryChanged)
    // The last 7 and 30 days, oldest first: {label, description, taken, skipped} each; and the most breaks taken
    // and skipped on one of their days.
    Q_PROPERTY(QVariantList week READ week NOTIFY summaryChanged)
    Q_PROPERTY(QVariantList month READ month NOTIFY summaryChanged)
    Q_PROPERTY(int weekPeak READ weekPeak NOTIFY summaryChanged)
    Q_PROPERTY(int monthPeak READ monthPeak NOTIFY summaryChanged)
    // The schedules of the recent days: {name, taken, skipped, averageBeforeSkip} each, most used first.
    Q_PROPERTY(QVariantList schedules READ schedules NOTIFY summaryChanged)

public:
    explicit StatisticsModel(QObject* parent = nullptr);

    void classBegin() override {}
    void componentComplete() override;

    // The zone whose days are counted; the computer's own unless a test names another. Asks again.
    void setTimeZone(const QTimeZone& zone);

    bool isLoaded() const { return m_loaded; }
    bool anythingToday() const;
    bool anythingRecent() const;
    QString takenText() const;
    QString skippedText() const;
    QString postponedText() const;
    QString minutesText() const;
    QString dueShareText() const;
    QString streakText() const;
    QVariantList week() const { return m_week; }
    QVariantList month() const { return m_month; }
    int weekPeak() const { return m_weekPeak; }
    int monthPeak() const { return m_monthPeak; }
    QVariantList schedules() const { return m_schedules; }

signals:
    void summaryChanged();

private:
    void fetch();
    void summarize(const HistoryEvents& events);

    QPointer<Program> m_program;
    QPointer<BreakHistory> m_history;
    QTimeZone m_zone = QTimeZone::systemTimeZone();
    HistorySummary m_summary;
    bool m_loaded = false;
    QVariantList m_week;
    QVariantList m_month;
    int m_weekPeak = 0;
    int m_monthPeak = 0;
    QVariantList m_schedules;
    // Asks again at the start of the next local day, when today's figures start afresh.
    QTimer m_dayEnd;
};
