// A module for the loader's tests, built next to the test program.

extern "C" int SampleModuleTwice(int value)
{
    return 2 * value;
}
