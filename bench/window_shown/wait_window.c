// Starts a command and ends when it has mapped a top-level window whose name begins with the
// given text; then the command is ended. Prints the milliseconds from starting the command until
// the window was mapped (how long the command takes to end afterwards is not counted). Used by
// bench/run.sh to time a start "until the window is shown" for programs that stay open. Needs
// an X server ($DISPLAY) without a window manager, so that top-level windows are children of
// the root window.
// Usage: wait_window NAME-PREFIX COMMAND [ARGUMENTS...]   Exit status 0 when the window came.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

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
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    struct timespec started;
    clock_gettime(CLOCK_MONOTONIC, &started);
    const pid_t child = fork();
    if (child == 0) {
        execvp(argv[2], argv + 2);
        _exit(127);
    }
    int found = 0;
    const int fd = ConnectionNumber(display);
    while (!found) {
        while (!found && XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapNotify)
                found = NameStartsWith(display, event.xmap.window, argv[1]);
        }
        if (found)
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
    struct timespec mapped;
    clock_gettime(CLOCK_MONOTONIC, &mapped);
    printf("%.3f\n", (double)(mapped.tv_sec - started.tv_sec) * 1000.0 +
                         (double)(mapped.tv_nsec - started.tv_nsec) / 1e6);
    fflush(stdout);
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XCloseDisplay(display);
    return 0;
}
