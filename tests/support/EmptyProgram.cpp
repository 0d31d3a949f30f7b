// The program that links one library whole, to prove it needs no layer above it.
int main()
{
    return 0;
}
