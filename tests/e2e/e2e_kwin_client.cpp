// SPDX-License-Identifier: GPL-3.0-or-later
// A Wayland client for the KWin desktop of the end-to-end tests: input through KWin's fake input interface, as
// from a user at the machine, and activation tokens, as a launcher asks for them.
//   e2e_kwin_client key CODE         presses and releases a key, by its Linux input code
//   e2e_kwin_client motion DX DY     moves the pointer by so many pixels
//   e2e_kwin_client token APP_ID     prints a new activation token for the program APP_ID
#include "fake-input-client-protocol.h"
#include "xdg-activation-v1-client-protocol.h"

#include <wayland-client.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Connects to the compositor, gathers the interfaces it needs and carries out the one command
// named by the first argument. announce() fills the Globals on main's stack during the first round
// trip; a pointer stays null if its interface was not offered, so each command checks its own
// before use. Input commands send their requests and wait for one more round trip, while the token
// command handles events until tokenDone() has filled its string. The exit status is 0 on success,
// 1 when the display, an interface or the token is lacking, and 2 for wrong usage.
struct Globals
{
    org_kde_kwin_fake_input* fakeInput = nullptr;
    xdg_activation_v1* activation = nullptr;
};

void announce(void* data, wl_registry* registry, uint32_t name, const char* interface, uint32_t version)
{
    auto* globals = static_cast<Globals*>(data);
    // Binding a higher version than the one advertised is a protocol error, so an offer below 4 is
    // passed over and fakeInput stays null.
    if (std::strcmp(interface, org_kde_kwin_fake_input_interface.name) == 0 && version >= 4)
        globals->fakeInput = static_cast<org_kde_kwin_fake_input*>(
            wl_registry_bind(registry, name, &org_kde_kwin_fake_input_interface, 4));
    else if (std::strcmp(interface, xdg_activation_v1_interface.name) == 0)
        globals->activation =
            static_cast<xdg_activation_v1*>(wl_registry_bind(registry, name, &xdg_activation_v1_interface, 1));
}

// Does nothing, but must exist: libwayland aborts when an event arrives for an empty listener
// slot.
void withdraw(void*, wl_registry*, uint32_t) {}

const wl_registry_listener registryListener = {announce, withdraw};

// Copies the text into the caller's string, because libwayland frees the argument once the handler
// returns.
void tokenDone(void* data, xdg_activation_token_v1*, const char* token)
{
    *static_cast<std::string*>(data) = token;
}

const xdg_activation_token_v1_listener tokenListener = {tokenDone};

int usage()
{
    std::fputs("usage: e2e_kwin_client key CODE | motion DX DY | token APP_ID\n", stderr);
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return usage();
    const std::string command = argv[1];
    wl_display* display = wl_display_connect(nullptr);
    if (!display) {
        std::fputs("no Wayland display\n", stderr);
        return 1;
    }
    Globals globals;
    wl_registry* registry = wl_display_get_registry(display);
    wl_registry_add_listener(registry, &registryListener, &globals);
    // Blocks until the compositor has answered, so announce() has run for each global on offer
    // before the pointers are read.
    wl_display_roundtrip(display);

    int status = 0;
    if (command == "key" || command == "motion") {
        if (!globals.fakeInput) {
            std::fputs("the compositor offers this program no fake input\n", stderr);
            status = 1;
        } else if (command == "key") {
            const auto code = uint32_t(std::strtoul(argv[2], nullptr, 10));
            // KWin ignores fake input from a client that has not authenticated, so this goes ahead
            // of the key events.
            org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Restova tests", "end-to-end input");
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, WL_KEYBOARD_KEY_STATE_PRESSED);
            org_kde_kwin_fake_input_keyboard_key(globals.fakeInput, code, WL_KEYBOARD_KEY_STATE_RELEASED);
        } else if (argc == 4) {
            org_kde_kwin_fake_input_authenticate(globals.fakeInput, "Restova tests", "end-to-end input");
            // Wayland carries distances as 24.8 fixed point: 1.5 pixels is sent as 384.
            org_kde_kwin_fake_input_pointer_motion(globals.fakeInput, wl_fixed_from_double(std::atof(argv[2])),
                                                   wl_fixed_from_double(std::atof(argv[3])));
        } else {
            status = usage();
        }
        // Requests only sit in a client-side buffer until flushed; the round trip sends them and
        // waits until the compositor has processed them, before the connection closes.
        wl_display_roundtrip(display);
    } else if (command == "token") {
        if (!globals.activation) {
            std::fputs("the compositor offers no activation tokens\n", stderr);
            status = 1;
        } else {
            std::string token;
            xdg_activation_token_v1* request = xdg_activation_v1_get_activation_token(globals.activation);
            xdg_activation_token_v1_add_listener(request, &tokenListener, &token);
            xdg_activation_token_v1_set_app_id(request, argv[2]);
            xdg_activation_token_v1_commit(request);
            // Each dispatch blocks for events; the loop ends with a token, or with -1 when the
            // connection fails, which leaves the string empty.
            while (token.empty() && wl_display_dispatch(display) >= 0) {
            }
            if (token.empty())
                status = 1;
            else
                std::printf("%s\n", token.c_str());
        }
    } else {
        status = usage();
    }
    wl_display_disconnect(display);
    return status;
}
