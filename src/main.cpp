#include <cstdio>

int main()
{
    std::puts("Natalium, version 2.34a");
    return 0;
}
