// Writes the demo data: make_demo_fleet <path to planes.dat>, or
// make_demo_fleet --folder <folder> for a folder of plane files PLANE00.DAT ..
#include "demo/DemoFleet.h"

#include <cstdio>
#include <cstring>

int main(int argc, char *argv[])
{
    const bool folder = argc == 3 && std::strcmp(argv[1], "--folder") == 0;
    if (argc != 2 && !folder) {
        std::fprintf(stderr, "usage: make_demo_fleet <path to planes.dat> | make_demo_fleet --folder <folder>\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[argc - 1]);
    if (!(folder ? DemoFleet::writeFolder(path) : DemoFleet::writeFile(path, DemoFleet::demoFleet()))) {
        std::fprintf(stderr, "make_demo_fleet: cannot write %s\n", argv[argc - 1]);
        return 1;
    }
    return 0;
}
