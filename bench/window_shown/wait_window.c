// Starts a command and ends when it has mapped a top-level window whose name begins with the
// given text, and has drawn into it; then the command is ended. Prints two numbers, the
// milliseconds from starting the command until the window was mapped and until its first
// drawing reached the X server (how long the command takes to end afterwards is not counted).
// Used by bench/run.sh to time a start "until the window is shown" for programs that stay open.
// Needs an X server ($DISPLAY) with the DAMAGE extension and without a window manager, so that
// top-level windows are children of the root window.
// Usage: wait_window NAME-PREFIX COMMAND [ARGUMENTS...]   Exit status 0 when the window came.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <stdio.h>
#include <string.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static int NameStartsWith(Display* display, Window window, const char* prefix)
{
    char* name = NULL;
    int match = 0;
    if (XFetchName(display, window, &name) && name != NULL) {
        match = strncmp(name, prefix, strlen(prefix)) == 0;
        XFree(name);
    }
    return match;
}

// A window may be gone before it is watched, or be one that cannot be drawn into (input only):
// neither matters here.
static int IgnoreError(Display* display, XErrorEvent* error)
{
    (void)display;
    (void)error;
    return 0;
}

static double MillisecondsSince(const struct timespec* start)
{
    struct timespec now;
    clock_gettime(CLOCK_MONOTONIC, &now);
    return (double)(now.tv_sec - start->tv_sec) * 1000.0 +
           (double)(now.tv_nsec - start->tv_nsec) / 1e6;
}

int main(int argc, char** argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: %s NAME-PREFIX COMMAND [ARGUMENTS...]\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(NULL);
    if (display == NULL) {
        fprintf(stderr, "wait_window: no X display\n");
        return 2;
    }
    int damageEvent = 0;
    int damageError = 0;
    if (!XDamageQueryExtension(display, &damageEvent, &damageError)) {
        fprintf(stderr, "wait_window: the X server has no DAMAGE extension\n");
        return 2;
    }
    XSetErrorHandler(IgnoreError);
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct timespec started;
    clock_gettime(CLOCK_MONOTONIC, &started);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    // Every new top-level window is watched for drawing from its creation on, so that a first
    // paint right after the map cannot slip by before the watch is in place.
    Window shown = None;
    double mappedAt = 0;
    double drawnAt = 0;
    const int fd = ConnectionNumber(display);
    while (drawnAt == 0) {
        while (drawnAt == 0 && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == CreateNotify) {
                XDamageCreate(display, event.xcreatewindow.window, XDamageReportNonEmpty);
            } else if (event.type == MapNotify && shown == None &&
                       NameStartsWith(display, event.xmap.window, argv[1])) {
                shown = event.xmap.window;
                mappedAt = MillisecondsSince(&started);
            } else if (event.type == damageEvent + XDamageNotify) {
                const XDamageNotifyEvent* damage = (const XDamageNotifyEvent*)&event;
                if (shown != None && damage->drawable == shown)
                    drawnAt = MillisecondsSince(&started);
            }
        }
        if (drawnAt != 0)
            break;
        int status = 0;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "wait_window: %s ended without showing its window\n", argv[2]);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(fd, &readable);
        struct timeval timeout = {0, 20000};
        select(fd + 1, &readable, NULL, NULL, &timeout);
    }
    printf("%.3f %.3f\n", mappedAt, drawnAt);
    fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return 0;
}
