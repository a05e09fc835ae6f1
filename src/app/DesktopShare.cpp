// Sharing on the desktop: SDL's clipboard, then a libnotify notice (quietly skipped without a server).
#include "app/DesktopShare.h"

#include <SDL.h>

#ifdef RINGCRAFT_HAVE_LIBNOTIFY
#include <libnotify/notify.h>
#endif

#include "platform/Log.h"

namespace ringcraft {

// Puts the text on SDL's clipboard and, only if that worked and a notification server answers,
// shows the same text in a libnotify notice; a failed notice is ignored because the text is
// already on the clipboard.
void DesktopShare::ShareText(const std::string& text) {
    if (SDL_SetClipboardText(text.c_str()) != 0) {
        Log::Error(std::string("sharing: the clipboard refused the text: ") + SDL_GetError());
        return;
    }
    Log::Debug("sharing: the text is on the clipboard");
#ifdef RINGCRAFT_HAVE_LIBNOTIFY
    // Other code may have set libnotify up already, as its state is shared by the whole process.
    if (!notify_is_initted()) notify_init("Ringcraft");
    char* name = nullptr;
    char* vendor = nullptr;
    char* version = nullptr;
    char* protocol = nullptr;
    if (!notify_get_server_info(&name, &vendor, &version, &protocol)) return;
    g_free(name);
    g_free(vendor);
    g_free(version);
    g_free(protocol);
    NotifyNotification* notice = notify_notification_new("Ringcraft", text.c_str(), nullptr);
    GError* error = nullptr;
    if (!notify_notification_show(notice, &error) && error) g_error_free(error);
    g_object_unref(G_OBJECT(notice));
#endif
}

}  // namespace ringcraft
