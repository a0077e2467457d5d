// Starts a command and ends when it has mapped a top-level window whose name begins with the
// given text, and has drawn into it; then the command is ended. Prints three numbers, the
// milliseconds from starting the command until the window was mapped, until its first drawing
// reached the X server, and until a drawing showed its content (how long the command takes to
// end afterwards is not counted).
// The content is told by its colour: with --ink RRGGBB:COUNT the window has shown it once at
// least COUNT of its pixels have that colour (within a few steps per channel: the solid parts
// of text drawn in it), as a coloured list of reminders does and an empty window does not.
// Without --ink the content is the first drawing.
// Used by bench/run.sh to time a start "until the window is shown" for programs that stay open.
// Needs an X server ($DISPLAY) with the DAMAGE extension and without a window manager, so that
// top-level windows are children of the root window.
// Usage: wait_window [--ink RRGGBB:COUNT] NAME-PREFIX COMMAND [ARGUMENTS...]
// Exit status 0 when the window came (and showed its content).
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>

#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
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

// Pixels of the window that have the colour, give or take a few steps per channel.
static long InkPixels(Display* display, Window window, unsigned long colour)
{
    XWindowAttributes attributes;
    if (!XGetWindowAttributes(display, window, &attributes))
        return 0;
    XImage* image = XGetImage(display, window, 0, 0, (unsigned)attributes.width,
                              (unsigned)attributes.height, AllPlanes, ZPixmap);
    if (image == NULL)
        return 0;
    const int red = (int)(colour >> 16) & 0xff;
    const int green = (int)(colour >> 8) & 0xff;
    const int blue = (int)colour & 0xff;
    long count = 0;
    for (int y = 0; y < image->height; ++y)
        for (int x = 0; x < image->width; ++x) {
            const unsigned long pixel = XGetPixel(image, x, y);
            const int r = (int)((pixel & image->red_mask) >> 16);
            const int g = (int)((pixel & image->green_mask) >> 8);
            const int b = (int)(pixel & image->blue_mask);
            if (abs(r - red) <= 24 && abs(g - green) <= 24 && abs(b - blue) <= 24)
                ++count;
        }
    XDestroyImage(image);
    return count;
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
    unsigned long inkColour = 0;
    long inkCount = 0;
    if (argc > 2 && strcmp(argv[1], "--ink") == 0) {
        char* end = NULL;
        inkColour = strtoul(argv[2], &end, 16);
        inkCount = *end == ':' ? strtol(end + 1, NULL, 10) : 0;
        if (inkCount <= 0) {
            fprintf(stderr, "wait_window: --ink wants RRGGBB:COUNT\n");
            return 2;
        }
        argv += 2;
        argc -= 2;
    }
    if (argc < 3) {
        fprintf(stderr, "usage: %s [--ink RRGGBB:COUNT] NAME-PREFIX COMMAND [ARGUMENTS...]\n",
                argv[0]);
        return 2;
    }
    const int debug = getenv("WAIT_WINDOW_DEBUG") != NULL;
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
    // Each drawing is told once: the damage is taken away again after each report.
    Window shown = None;
    double mappedAt = 0;
    double drawnAt = 0;
    double filledAt = 0;
    const int fd = ConnectionNumber(display);
    while (filledAt == 0) {
        while (filledAt == 0 && XPending(display) > 0) {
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
                if (shown == None || damage->drawable != shown)
                    continue;
                const double now = MillisecondsSince(&started);
                if (drawnAt == 0)
                    drawnAt = now;
                XDamageSubtract(display, damage->damage, None, None);
                if (inkCount == 0) {
                    filledAt = drawnAt;
                    continue;
                }
                const long ink = InkPixels(display, shown, inkColour);
                if (debug)
                    fprintf(stderr, "wait_window: %.1f ms, %ld pixels of %06lx\n", now, ink,
                            inkColour);
                if (ink >= inkCount)
                    filledAt = now;
            }
        }
        if (filledAt != 0)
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
    printf("%.3f %.3f %.3f\n", mappedAt, drawnAt, filledAt);
    fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return 0;
}
