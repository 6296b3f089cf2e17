/* The whole-window benchmarks' hands and eyes on a virtual X display
 * (bench/knob-step.sh, bench/start-up.sh):
 *
 *     qr5530-xwin list PID
 *         the viewable top-level windows of process PID, one a line:
 *         "ID WIDTHxHEIGHT NAME"
 *     qr5530-xwin keys WINDOW KEY...
 *         gives WINDOW the focus and presses each KEY through XTest ("Tab",
 *         "ctrl+Tab", "shift+Tab", "Prior", "Return": X key names with
 *         ctrl+, shift+ or alt+ before them), waiting after each until the
 *         display has been quiet (no damage) for 150 ms
 *     qr5530-xwin start QUIET_MS PROGRAM ARG...
 *         starts PROGRAM and times, from just before it starts, the first
 *         top-level window mapped and the first paint on the display; once
 *         the display has been quiet for QUIET_MS after that it ends the
 *         program (SIGTERM) and prints "MAP_US PAINT_US SETTLED_US WxH"
 *         (SETTLED: the last paint before the quiet).
 *     qr5530-xwin shot WINDOW FILE.ppm
 *         what WINDOW shows, to see where a benchmark's keys went
 *
 * The display's damage is watched on the root window, which sees every
 * window's drawing, so nothing drawn before a window is found goes unseen.
 * The benchmark's display runs no window manager: the top-level windows
 * are the root's children. */
#define _POSIX_C_SOURCE 200809L
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>

#include <poll.h>
#include <signal.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <strings.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

static int damage_event_base(Display *dpy) {
    int event = 0, error = 0;
    if (!XDamageQueryExtension(dpy, &event, &error)) {
        fprintf(stderr, "qr5530-xwin: the display has no XDamage\n");
        exit(1);
    }
    return event;
}

/* Reads events until none came for quiet_ms; returns when the last damage
 * report arrived, or -1 if none did. */
static double quiet(Display *dpy, int damage_event, int quiet_ms) {
    double last = -1.0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damage_event + XDamageNotify)
                last = now_us();
        }
        if (poll(&fd, 1, quiet_ms) <= 0)
            return last;
    }
}

static long window_pid(Display *dpy, Window w) {
    const Atom pid_atom = XInternAtom(dpy, "_NET_WM_PID", False);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = NULL;
    long pid = -1;
    if (XGetWindowProperty(dpy, w, pid_atom, 0, 1, False, XA_CARDINAL, &type, &format, &n, &after, &data) ==
            Success &&
        data && n == 1 && format == 32)
        pid = (long)*(unsigned long *)data;
    if (data)
        XFree(data);
    return pid;
}

static void print_name(Display *dpy, Window w) {
    const Atom net_name = XInternAtom(dpy, "_NET_WM_NAME", False);
    const Atom utf8 = XInternAtom(dpy, "UTF8_STRING", False);
    Atom type;
    int format;
    unsigned long n = 0, after = 0;
    unsigned char *data = NULL;
    if (XGetWindowProperty(dpy, w, net_name, 0, 256, False, utf8, &type, &format, &n, &after, &data) == Success &&
        data && n > 0) {
        fwrite(data, 1, n, stdout);
    } else {
        char *name = NULL;
        if (XFetchName(dpy, w, &name) && name) {
            fputs(name, stdout);
            XFree(name);
        }
    }
    if (data)
        XFree(data);
}

static int list(Display *dpy, long pid) {
    Window root, parent, *children = NULL;
    unsigned int n = 0;
    if (!XQueryTree(dpy, DefaultRootWindow(dpy), &root, &parent, &children, &n))
        return 1;
    for (unsigned int i = 0; i < n; ++i) {
        XWindowAttributes a;
        if (!XGetWindowAttributes(dpy, children[i], &a) || a.map_state != IsViewable || a.override_redirect)
            continue;
        if (window_pid(dpy, children[i]) != pid)
            continue;
        printf("0x%lx %dx%d ", (unsigned long)children[i], a.width, a.height);
        print_name(dpy, children[i]);
        putchar('\n');
    }
    if (children)
        XFree(children);
    return 0;
}

static int keys(Display *dpy, Window w, int count, char **names) {
    int event = 0, error = 0, major = 0, minor = 0;
    if (!XTestQueryExtension(dpy, &event, &error, &major, &minor)) {
        fprintf(stderr, "qr5530-xwin: the display has no XTest\n");
        return 1;
    }
    const int damage_event = damage_event_base(dpy);
    const Damage damage = XDamageCreate(dpy, DefaultRootWindow(dpy), XDamageReportNonEmpty);
    XSetInputFocus(dpy, w, RevertToParent, CurrentTime);
    XSync(dpy, False);
    quiet(dpy, damage_event, 150);
    XDamageSubtract(dpy, damage, None, None);
    for (int i = 0; i < count; ++i) {
        KeySym mods[3];
        int nmods = 0;
        const char *name = names[i];
        for (;;) {
            if (strncasecmp(name, "ctrl+", 5) == 0) {
                mods[nmods++] = XK_Control_L;
                name += 5;
            } else if (strncasecmp(name, "shift+", 6) == 0) {
                mods[nmods++] = XK_Shift_L;
                name += 6;
            } else if (strncasecmp(name, "alt+", 4) == 0) {
                mods[nmods++] = XK_Alt_L;
                name += 4;
            } else {
                break;
            }
            if (nmods == 3)
                break;
        }
        const KeySym sym = XStringToKeysym(name);
        const KeyCode code = sym == NoSymbol ? 0 : XKeysymToKeycode(dpy, sym);
        if (!code) {
            fprintf(stderr, "qr5530-xwin: no key %s\n", names[i]);
            return 2;
        }
        for (int m = 0; m < nmods; ++m)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, mods[m]), True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, True, CurrentTime);
        XTestFakeKeyEvent(dpy, code, False, CurrentTime);
        for (int m = nmods - 1; m >= 0; --m)
            XTestFakeKeyEvent(dpy, XKeysymToKeycode(dpy, mods[m]), False, CurrentTime);
        XFlush(dpy);
        quiet(dpy, damage_event, 150);
        XDamageSubtract(dpy, damage, None, None);
    }
    XDamageDestroy(dpy, damage);
    return 0;
}

static int shot(Display *dpy, Window w, const char *path) {
    XWindowAttributes a;
    if (!XGetWindowAttributes(dpy, w, &a))
        return 1;
    XImage *image = XGetImage(dpy, w, 0, 0, (unsigned)a.width, (unsigned)a.height, AllPlanes, ZPixmap);
    FILE *f = image ? fopen(path, "wb") : NULL;
    if (!f)
        return 1;
    fprintf(f, "P6\n%d %d\n255\n", a.width, a.height);
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x) {
            const unsigned long p = XGetPixel(image, x, y);
            const unsigned char rgb[3] = {(unsigned char)(p >> 16), (unsigned char)(p >> 8), (unsigned char)p};
            fwrite(rgb, 1, 3, f);
        }
    fclose(f);
    XDestroyImage(image);
    return 0;
}

static int start(Display *dpy, int quiet_ms, char **argv) {
    const int damage_event = damage_event_base(dpy);
    const Window root = DefaultRootWindow(dpy);
    const Damage damage = XDamageCreate(dpy, root, XDamageReportNonEmpty);
    XSelectInput(dpy, root, SubstructureNotifyMask);
    XSync(dpy, False);
    quiet(dpy, damage_event, 200);
    XDamageSubtract(dpy, damage, None, None);

    const double t0 = now_us();
    const pid_t child = fork();
    if (child < 0) {
        perror("qr5530-xwin: fork");
        return 1;
    }
    if (child == 0) {
        execvp(argv[0], argv);
        perror("qr5530-xwin: exec");
        _exit(127);
    }
    double mapped = -1, painted = -1, last = -1;
    int width = 0, height = 0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    const double give_up = t0 + 60e6;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == MapNotify && e.xmap.event == root && !e.xmap.override_redirect && mapped < 0) {
                mapped = now_us();
                XWindowAttributes a;
                if (XGetWindowAttributes(dpy, e.xmap.window, &a)) {
                    width = a.width;
                    height = a.height;
                }
            } else if (e.type == damage_event + XDamageNotify) {
                last = now_us();
                if (mapped >= 0 && painted < 0)
                    painted = last;
                XDamageSubtract(dpy, damage, None, None);
            }
        }
        int status;
        if (waitpid(child, &status, WNOHANG) == child) {
            fprintf(stderr, "qr5530-xwin: %s ended before it was quiet\n", argv[0]);
            return 1;
        }
        const int wait_ms = painted < 0 ? 100 : quiet_ms;
        if (poll(&fd, 1, wait_ms) <= 0 && painted >= 0)
            break;
        if (now_us() > give_up) {
            fprintf(stderr, "qr5530-xwin: %s showed no window within a minute\n", argv[0]);
            kill(child, SIGTERM);
            waitpid(child, NULL, 0);
            return 1;
        }
    }
    kill(child, SIGTERM);
    waitpid(child, NULL, 0);
    XDamageDestroy(dpy, damage);
    printf("%.0f %.0f %.0f %dx%d\n", mapped - t0, painted - t0, last - t0, width, height);
    return 0;
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: qr5530-xwin list PID | keys WINDOW KEY... | start QUIET_MS PROGRAM ARG... | shot WINDOW FILE\n");
        return 2;
    }
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "qr5530-xwin: cannot open the display\n");
        return 1;
    }
    int rc = 2;
    if (strcmp(argv[1], "list") == 0)
        rc = list(dpy, strtol(argv[2], NULL, 10));
    else if (strcmp(argv[1], "keys") == 0)
        rc = keys(dpy, (Window)strtoull(argv[2], NULL, 0), argc - 3, argv + 3);
    else if (strcmp(argv[1], "shot") == 0 && argc > 3)
        rc = shot(dpy, (Window)strtoull(argv[2], NULL, 0), argv[3]);
    else if (strcmp(argv[1], "start") == 0 && argc > 3)
        rc = start(dpy, atoi(argv[2]), argv + 3);
    else
        fprintf(stderr, "qr5530-xwin: unknown command %s\n", argv[1]);
    XCloseDisplay(dpy);
    return rc;
}
