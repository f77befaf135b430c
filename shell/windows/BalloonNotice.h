// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Only after windows.h, whose types it uses.
#include <shellapi.h>

#include <string>

// A notify icon of Restova's own that carries one balloon at a time, for when Restova shows no tray icon. Windows
// shows a balloon (a toast from Windows 10 on) only while its icon stands and takes the toast away with the icon, so
// the icon goes once Windows says the balloon has gone, or, should it never say, after the longest a notification
// can be set to show.
class BalloonNotice
{
public:
    static constexpr UINT callbackMessage = WM_APP + 1;
    static constexpr UINT longestShownMs = 5 * 60 * 1000;

    // `icon` stays the caller's and must outlive the notice.
    explicit BalloonNotice(HICON icon, UINT shownAtMostMs = longestShownMs);
    ~BalloonNotice();
    BalloonNotice(const BalloonNotice&) = delete;
    BalloonNotice& operator=(const BalloonNotice&) = delete;

    // Shows the balloon, taking the place of one still showing. False, and logged, when the notification area
    // takes no icon.
    bool show(const std::wstring& title, const std::wstring& body);
    bool isShowing() const { return m_added; }
    // The window the notification area tells about the icon, on this thread's message queue.
    HWND window() const { return m_window; }

private:
    static LRESULT CALLBACK windowProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    void handleIconEvent(UINT event);
    NOTIFYICONDATAW iconData() const;
    void remove();

    HICON m_icon;
    UINT m_shownAtMostMs;
    HWND m_window = nullptr;
    bool m_added = false;
};
