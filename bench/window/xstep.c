/* Times key presses through a whole window: presses Page Up and Page Down
 * alternately on the given X window through XTest and waits, after each,
 * until the window has been quiet (no XDamage report) for a while; the time
 * from the press to the window's last damage is the step's time.
 *
 *     qr5530-xstep WINDOW PRESSES [QUIET_MS [rects]]
 *
 * Prints one press a line: its time in microseconds, the number of
 * rectangles of the window it damaged (each repaint the window flushes to
 * the display is one or more), and their area in pixels; with "rects",
 * each rectangle too, on standard error ("WxH+X+Y"). */
#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <poll.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <time.h>

static double now_us(void) {
    struct timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (double)t.tv_sec * 1e6 + (double)t.tv_nsec / 1e3;
}

/* Reads events until none came for quiet_ms; returns when the last damage
 * report arrived, or -1 if none did, and counts the damaged rectangles and
 * their area. */
static int show_rects = 0;

static double last_damage(Display *dpy, int damage_event, int quiet_ms, int *rects, long *area) {
    double last = -1.0;
    struct pollfd fd = {ConnectionNumber(dpy), POLLIN, 0};
    *rects = 0;
    *area = 0;
    for (;;) {
        while (XPending(dpy)) {
            XEvent e;
            XNextEvent(dpy, &e);
            if (e.type == damage_event + XDamageNotify) {
                const XDamageNotifyEvent *d = (const XDamageNotifyEvent *)&e;
                last = now_us();
                ++*rects;
                *area += (long)d->area.width * d->area.height;
                if (show_rects)
                    fprintf(stderr, " %dx%d+%d+%d", d->area.width, d->area.height, d->area.x, d->area.y);
            }
        }
        if (poll(&fd, 1, quiet_ms) <= 0)
            return last;
    }
}

int main(int argc, char **argv) {
    if (argc < 3) {
        fprintf(stderr, "usage: qr5530-xstep WINDOW PRESSES [QUIET_MS]\n");
        return 2;
    }
    const Window win = (Window)strtoull(argv[1], NULL, 0);
    const int presses = atoi(argv[2]);
    const int quiet = argc > 3 ? atoi(argv[3]) : 40;
    show_rects = argc > 4 && strcmp(argv[4], "rects") == 0;
    Display *dpy = XOpenDisplay(NULL);
    if (!dpy) {
        fprintf(stderr, "qr5530-xstep: cannot open the display\n");
        return 1;
    }
    int damage_event = 0, damage_error = 0, xtest_event = 0, xtest_error = 0, major = 0, minor = 0;
    if (!XDamageQueryExtension(dpy, &damage_event, &damage_error) ||
        !XTestQueryExtension(dpy, &xtest_event, &xtest_error, &major, &minor)) {
        fprintf(stderr, "qr5530-xstep: the display has no XDamage or no XTest\n");
        return 1;
    }
    const Damage damage = XDamageCreate(dpy, win, XDamageReportRawRectangles);
    XSetInputFocus(dpy, win, RevertToParent, CurrentTime);
    XSync(dpy, False);
    int rects = 0;
    long area = 0;
    last_damage(dpy, damage_event, 300, &rects, &area);
    XDamageSubtract(dpy, damage, None, None);

    const KeyCode keys[2] = {XKeysymToKeycode(dpy, XK_Prior), XKeysymToKeycode(dpy, XK_Next)};
    for (int i = 0; i < presses; ++i) {
        const KeyCode key = keys[i % 2];
        const double start = now_us();
        XTestFakeKeyEvent(dpy, key, True, CurrentTime);
        XTestFakeKeyEvent(dpy, key, False, CurrentTime);
        XFlush(dpy);
        const double end = last_damage(dpy, damage_event, quiet, &rects, &area);
        XDamageSubtract(dpy, damage, None, None);
        if (end < 0) {
            fprintf(stderr, "qr5530-xstep: press %d changed nothing on the window\n", i + 1);
            continue;
        }
        printf("%.0f %d %ld\n", end - start, rects, area);
        if (show_rects)
            fputc('\n', stderr);
    }
    XDamageDestroy(dpy, damage);
    XCloseDisplay(dpy);
    return 0;
}
