// Entry point: hands the command line to the run.
#include "run/run_ranking.hpp"

int main(int argc, char** argv) {
    startProgram(argc, argv);
}
