// The smallest C++ program, the baseline for peak memory.
int main() {
    return 0;
}
