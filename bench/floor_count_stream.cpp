// Streaming floor of velto-check: the least a Qt program does to check a title file as text without
// holding it. It reads the file a piece at a time (floorlines.h) and counts the lines that hold
// "-->", printing the count. Built as floor_count_stream (not a benchmark itself: bench_core_check
// runs it).

#include "floorlines.h"

#include <cstdio>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_count_stream FILE\n");
        return 2;
    }
    long nTitles = 0;
    if (!floorlines::forEachLine(argv[1], [&](QStringView sLine) { nTitles += sLine.contains(u"-->"); }))
        return 2;
    std::printf("%ld\n", nTitles);
    return 0;
}
