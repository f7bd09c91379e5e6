#include <cstdio>

int main(int, char**)
{
    std::puts("Orrelune");
    return 0;
}
