// SPDX-License-Identifier: GPL-3.0-or-later
#include "shell/linux/PulseRecordingWatcher.h"

#include "base/AppIdentity.h"
#include "shell/ShellLog.h"

#include <QByteArray>
#include <QSet>

#include <pulse/pulseaudio.h>

#include <algorithm>
#include <array>
#include <optional>

#include <unistd.h>

namespace {
// Programs that show a source's level record from it through a peak detecting stream all the time they are open.
constexpr std::array levelMeters{"org.PulseAudio.pavucontrol", "org.gnome.VolumeControl", "org.kde.kmixd",
                                 "org.kde.plasma-pa.volumemonitor"};

// A missing list and a missing key both give an empty array, so callers can compare the result
// without testing for null.
QByteArray property(const pa_proplist* properties, const char* key)
{
    const char* value = properties ? pa_proplist_gets(properties, key) : nullptr;
    return value ? QByteArray(value) : QByteArray();
}

bool isLevelMeter(const pa_source_output_info& output)
{
    // The peak detect flag is not told; the server's resampler for it, the role and the program are.
    if (qstrcmp(output.resample_method, "peaks") == 0 || property(output.proplist, PA_PROP_MEDIA_ROLE) == "abstract")
        return true;
    // The whole id must match; a program that gives none yields an empty array, which fits no
    // entry.
    const QByteArray program = property(output.proplist, PA_PROP_APPLICATION_ID);
    return std::any_of(levelMeters.begin(), levelMeters.end(),
                       [&program](const char* meter) { return program == meter; });
}

// Each condition must hold, and the microphones must all be known before the first output is
// judged. An uncorked stream of another program on source 3 counts if 3 is in the set; on a source
// left out as a monitor it does not. A client that tells no process id cannot equal ours, so it
// still counts.
bool isCall(const pa_source_output_info& output, const QSet<quint32>& microphones)
{
    // A stream without a client is the server's own: a loopback, an echo canceller's input.
    return microphones.contains(output.source) && !output.corked && output.client != PA_INVALID_INDEX &&
           property(output.proplist, PA_PROP_APPLICATION_PROCESS_ID) != QByteArray::number(getpid()) &&
           !isLevelMeter(output);
}
} // namespace

// One connection to the server. Everything below `context` lives on the main loop's thread while it runs.
struct PulseRecordingWatcher::Link
{
    Link(PulseRecordingWatcher* watcher, quint64 attempt) : watcher(watcher), attempt(attempt) {}

    static void stateChanged(pa_context* context, void* userdata);
    static void eventCame(pa_context* context, pa_subscription_event_type_t, uint32_t, void* userdata);
    static void sourceListed(pa_context* context, const pa_source_info* source, int end, void* userdata);
    static void outputListed(pa_context* context, const pa_source_output_info* output, int end, void* userdata);
    void list();
    void listed(std::optional<bool> recording);

    // The loop's thread uses it only as the target of queued calls; its members belong to the
    // watcher's own thread.
    PulseRecordingWatcher* const watcher;
    const quint64 attempt;
    pa_threaded_mainloop* loop = nullptr;
    pa_context* context = nullptr;

    // The sources that are not the monitor of an output: microphones, line inputs, their filters.
    QSet<quint32> microphones;
    // Gathered over one listing, so it is an answer only once the last output has been told.
    bool recording = false;
    // True from list() until listed(), so one listing at a time fills the two fields above.
    bool listing = false;
    // An event came during a listing, whose replies may be older than the event, so listed()
    // starts another.
    bool listAgain = false;
};

void PulseRecordingWatcher::Link::stateChanged(pa_context* context, void* userdata)
{
    auto* link = static_cast<Link*>(userdata);
    switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
        // Callback and subscription come before the first listing, so a change made while it runs
        // still raises an event and leads to a new one.
        pa_context_set_subscribe_callback(context, &Link::eventCame, link);
        if (pa_operation* operation = pa_context_subscribe(
                context, pa_subscription_mask_t(PA_SUBSCRIPTION_MASK_SOURCE_OUTPUT | PA_SUBSCRIPTION_MASK_SOURCE),
                nullptr, nullptr))
            pa_operation_unref(operation);
        link->list();
        break;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED: {
        const QByteArray reason(pa_strerror(pa_context_errno(context)));
        // lost() frees the main loop, which must not happen on the loop's own thread, so the call
        // is queued to the watcher's. The lambda copies what it needs, since the link may be gone
        // when it runs.
        QMetaObject::invokeMethod(
            link->watcher,
            [watcher = link->watcher, attempt = link->attempt, reason] { watcher->lost(attempt, reason); },
            Qt::QueuedConnection);
        break;
    }
    default:
        break;
    }
}

// What changed is not looked at: each event asks for a fresh listing, so no state has to be
// patched.
void PulseRecordingWatcher::Link::eventCame(pa_context*, pa_subscription_event_type_t, uint32_t, void* userdata)
{
    static_cast<Link*>(userdata)->list();
}

// A listing takes two round trips, sources and then outputs, each carried on by its callback. Each
// way out must reach listed(): otherwise `listing` would stay true and later events would only set
// `listAgain`.
void PulseRecordingWatcher::Link::list()
{
    // Events come in bursts; one listing after the burst tells what they did together.
    if (listing) {
        listAgain = true;
        return;
    }
    listing = true;
    microphones.clear();
    recording = false;
    // Dropping our reference does not cancel the operation. A null one means that no callback will
    // come, so the listing is ended here.
    if (pa_operation* operation = pa_context_get_source_info_list(context, &Link::sourceListed, this))
        pa_operation_unref(operation);
    else
        listed(std::nullopt);
}

// Called with end 0 for each source, then once more with a positive end and no source, or with a
// negative end on failure. The outputs are asked for at the end, since isCall() needs the whole
// set.
void PulseRecordingWatcher::Link::sourceListed(pa_context* context, const pa_source_info* source, int end,
                                               void* userdata)
{
    auto* link = static_cast<Link*>(userdata);
    if (end < 0) {
        link->listed(std::nullopt);
    } else if (end == 0) {
        if (source->monitor_of_sink == PA_INVALID_INDEX)
            link->microphones.insert(source->index);
    } else if (pa_operation* operation = pa_context_get_source_output_info_list(context, &Link::outputListed, link)) {
        pa_operation_unref(operation);
    } else {
        link->listed(std::nullopt);
    }
}

// One call is enough, and later outputs cannot undo it: a level meter, a call and a corked stream
// in turn give false, true, true, and true is reported.
void PulseRecordingWatcher::Link::outputListed(pa_context*, const pa_source_output_info* output, int end,
                                               void* userdata)
{
    auto* link = static_cast<Link*>(userdata);
    if (end < 0)
        link->listed(std::nullopt);
    else if (end == 0)
        link->recording = link->recording || isCall(*output, link->microphones);
    else
        link->listed(link->recording);
}

// Without an answer nothing is posted, so the watcher keeps its last one. A failure is logged only
// while the context is ready; a lost connection is told by lost().
void PulseRecordingWatcher::Link::listed(std::optional<bool> answer)
{
    listing = false;
    if (answer) {
        QMetaObject::invokeMethod(
            watcher, [watcher = watcher, attempt = attempt, answer = *answer] { watcher->answered(attempt, answer); },
            Qt::QueuedConnection);
    } else if (pa_context_get_state(context) == PA_CONTEXT_READY) {
        qCWarning(lcShell, "The sound server did not list its recordings: %s", pa_strerror(pa_context_errno(context)));
    }
    // `listing` is already false here, or list() would only note the wish again. Clearing
    // `listAgain` first means that a request failing at once ends after this one more try.
    if (listAgain && pa_context_get_state(context) == PA_CONTEXT_READY) {
        listAgain = false;
        list();
    }
}

std::unique_ptr<RecordingWatcher> createRecordingWatcher()
{
    return std::make_unique<PulseRecordingWatcher>();
}

PulseRecordingWatcher::PulseRecordingWatcher(std::chrono::milliseconds retryInterval)
{
    m_retry.setSingleShot(true);
    m_retry.setInterval(retryInterval);
    connect(&m_retry, &QTimer::timeout, this, [this] {
        // connectToServer() replaces m_link without ending an old loop, so it may run only when
        // there is no link.
        if (m_started && !m_link)
            connectToServer();
    });
}

PulseRecordingWatcher::~PulseRecordingWatcher()
{
    // Before QObject's own destructor: the loop's thread may post to this object until it has ended.
    disconnectFromServer();
}

void PulseRecordingWatcher::start()
{
    if (m_started)
        return;
    m_started = true;
    connectToServer();
}

// An answer still queued from the loop's thread finds no link and is dropped, so the false
// reported here stands.
void PulseRecordingWatcher::stop()
{
    m_started = false;
    m_retry.stop();
    disconnectFromServer();
    report(false);
}

void PulseRecordingWatcher::connectToServer()
{
    // The new number makes calls queued by an earlier link stale: one posted by attempt 1 is
    // dropped once this is 2.
    m_link = std::make_unique<Link>(this, ++m_attempt);
    m_link->loop = pa_threaded_mainloop_new();
    if (!m_link->loop) {
        qCWarning(lcShell, "The sound server's main loop could not be made: calls are not seen");
        m_link.reset();
        return;
    }
    pa_proplist* properties = pa_proplist_new();
    pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, AppIdentity::productName);
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, AppIdentity::applicationId);
    m_link->context =
        pa_context_new_with_proplist(pa_threaded_mainloop_get_api(m_link->loop), AppIdentity::productName, properties);
    pa_proplist_free(properties);
    if (!m_link->context) {
        qCWarning(lcShell, "The sound server's connection could not be made: calls are not seen");
        disconnectFromServer();
        return;
    }
    pa_context_set_state_callback(m_link->context, &Link::stateChanged, m_link.get());
    // Without a server of its own starting: the desktop starts the one it has.
    if (pa_context_connect(m_link->context, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
        // Goes through lost() rather than a plain disconnect, so that a retry is set. If the state
        // callback queued a loss too, that one finds the link gone.
        lost(m_attempt, pa_strerror(pa_context_errno(m_link->context)));
        return;
    }
    // From here the loop's thread runs the callbacks, so the context may be touched only under the
    // loop's lock.
    if (pa_threaded_mainloop_start(m_link->loop) < 0) {
        qCWarning(lcShell, "The sound server's main loop did not start: calls are not seen");
        disconnectFromServer();
    }
}

// Must run on the watcher's thread, without the lock held at the end: freeing the loop waits for
// its thread.
void PulseRecordingWatcher::disconnectFromServer()
{
    if (!m_link)
        return;
    if (m_link->context) {
        pa_threaded_mainloop_lock(m_link->loop);
        // Cleared first, since disconnecting moves the context to its terminated state, which
        // would otherwise queue a loss for a connection we end ourselves.
        pa_context_set_state_callback(m_link->context, nullptr, nullptr);
        pa_context_set_subscribe_callback(m_link->context, nullptr, nullptr);
        pa_context_disconnect(m_link->context);
        pa_context_unref(m_link->context);
        pa_threaded_mainloop_unlock(m_link->loop);
    }
    // Ends the loop's thread first, so that no callback can reach the link any more.
    pa_threaded_mainloop_free(m_link->loop);
    m_link.reset();
}

void PulseRecordingWatcher::answered(quint64 attempt, bool recording)
{
    if (attempt != m_attempt || !m_link)
        return;
    if (m_outOfReach) {
        m_outOfReach = false;
        qCInfo(lcShell, "The sound server answers: calls are seen again");
    }
    report(recording);
}

void PulseRecordingWatcher::lost(quint64 attempt, const QByteArray& reason)
{
    if (attempt != m_attempt || !m_link)
        return;
    disconnectFromServer();
    // Said once for each outage: further failed retries stay quiet until answered() clears the
    // flag.
    if (!m_outOfReach) {
        m_outOfReach = true;
        qCInfo(lcShell, "The sound server cannot be reached (%s): calls are not seen while it cannot",
               reason.constData());
    }
    report(false);
    // The timer is single shot, so each failed attempt sets the next: with the default interval,
    // 30 seconds after the loss.
    if (m_started)
        m_retry.start();
}

void PulseRecordingWatcher::report(bool recording)
{
    if (recording == m_recording)
        return;
    // Stored before the signal, so that a slot asking isRecording() gets the new value.
    m_recording = recording;
    emit changed();
}
