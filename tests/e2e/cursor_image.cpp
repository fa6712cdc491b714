// Prints the pointer's image as the X server draws it now: "WIDTHxHEIGHT VISIBLE", VISIBLE being
// the number of its pixels that are not wholly transparent (0 for a blank pointer). Screenshots
// never hold the pointer, so the end-to-end checks ask the server through XFixes.

#include <X11/Xlib.h>
#include <X11/extensions/Xfixes.h>

#include <cstdio>

int main() {
    Display* pDisp = XOpenDisplay(nullptr);
    if (!pDisp) {
        std::fprintf(stderr, "cursor_image: cannot open the display\n");
        return 2;
    }
    int iEven = 0;
    int iErro = 0;
    if (!XFixesQueryExtension(pDisp, &iEven, &iErro)) {
        std::fprintf(stderr, "cursor_image: the X server has no XFixes\n");
        XCloseDisplay(pDisp);
        return 2;
    }
    XFixesCursorImage* pImag = XFixesGetCursorImage(pDisp);
    if (!pImag) {
        std::fprintf(stderr, "cursor_image: no pointer image\n");
        XCloseDisplay(pDisp);
        return 2;
    }
    unsigned long iSeen = 0;
    const unsigned long iCoun = static_cast<unsigned long>(pImag->width) * pImag->height;
    for (unsigned long i = 0; i < iCoun; ++i)
        if ((pImag->pixels[i] >> 24) & 0xff) ++iSeen;
    std::printf("%ux%u %lu\n", pImag->width, pImag->height, iSeen);
    XFree(pImag);
    XCloseDisplay(pDisp);
    return 0;
}
