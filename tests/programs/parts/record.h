/* A record and the routines on it, declared for every file that uses them
   (no include guard: each file of one run reads it again). */
struct counter {
	char name[6];
	int count;
};

struct counter new_counter(char *name);
void bump(struct counter *c, int by);
