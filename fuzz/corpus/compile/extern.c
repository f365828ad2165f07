/* Uses extern at file scope and inside a block, once without a type. */
extern int e; extern char f(); extern g;
main(){ extern int h; e = f(); }
