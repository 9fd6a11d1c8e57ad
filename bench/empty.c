/* An empty C program: the least resident memory a process can have. */
int main(void) {
    return 0;
}
