// Writes the demo fleet file: make_demo_fleet <path to planes.dat>
#include "demo/DemoFleet.h"

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_demo_fleet <path to planes.dat>\n");
        return 2;
    }
    if (!DemoFleet::writeFile(QString::fromLocal8Bit(argv[1]), DemoFleet::demoFleet())) {
        std::fprintf(stderr, "make_demo_fleet: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
