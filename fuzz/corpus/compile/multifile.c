/* Split at %%, the first, third and fourth parts are compiled in one run and the second serves as
   inc.h. */
int one;
%%
#define Q 1
%%
int two; f(){ one = two; }
%%
main(){ f(); }
