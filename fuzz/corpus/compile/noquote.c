char *s = "abc;
main(){}
