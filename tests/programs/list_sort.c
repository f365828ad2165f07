/* A text sorter on a linked list read with fgets: merge sort through
   pointers to pointers, comparison routines passed as pointers, removal in place. */
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

/* Turns the non-empty lines of standard input into heap nodes, each owning its copy of the text,
   and prints the list after each step. Pushing at the front makes the first listing run in reverse
   input order. The sorts only relink nodes, so the list head must be taken from their result. */
struct node {
    struct node *next;
    char *text;
    unsigned len;
};

static struct node *push_front(struct node *head, const char *s)
{
    struct node *n = (struct node *)malloc(sizeof *n);
    if (n == NULL) return head;
    n->len = (unsigned)strlen(s);
    n->text = (char *)malloc(n->len + 1);
    strcpy(n->text, s);
    n->next = head;
    return n;
}

/* merge sort of a singly linked list through pointers to pointers */
static struct node *merge(struct node *a, struct node *b, int (*cmp)(const struct node *, const struct node *))
{
    struct node *head = NULL, **tail = &head;
    while (a && b) {
        /* On a tie the node comes from a, the front half, so the sort is stable: sorting by length
           keeps equal lengths in text order. */
        struct node **pick = cmp(a, b) <= 0 ? &a : &b;
        *tail = *pick;
        /* Must come before *pick advances, while *pick is still the node just appended. */
        tail = &(*pick)->next;
        *pick = (*pick)->next;
    }
    *tail = a ? a : b;
    return head;
}

static struct node *sort(struct node *list, int (*cmp)(const struct node *, const struct node *))
{
    struct node *slow, *fast, *back;
    if (!list || !list->next) return list;
    slow = list;
    /* Starting one ahead splits two nodes into one and one; starting level would leave back empty
       and recurse forever. */
    fast = list->next;
    while (fast && fast->next) {
        slow = slow->next;
        fast = fast->next->next;
    }
    back = slow->next;
    slow->next = NULL;
    return merge(sort(list, cmp), sort(back, cmp), cmp);
}

static int by_text(const struct node *a, const struct node *b) { return strcmp(a->text, b->text); }
static int by_len(const struct node *a, const struct node *b)
{
    return a->len < b->len ? -1 : a->len > b->len;
}

static void show(const char *title, const struct node *n)
{
    printf("%s:", title);
    for (; n; n = n->next) printf(" %s", n->text);
    putchar('\n');
}

/* pp holds the address of the link to the current node, so removing the head needs no special
   case. */
static void remove_if(struct node **pp, int (*pred)(const char *))
{
    while (*pp) {
        if (pred((*pp)->text)) {
            struct node *dead = *pp;
            *pp = dead->next;
            free(dead->text);
            free(dead);
        } else
            pp = &(*pp)->next;
    }
}

static int starts_with_b(const char *s) { return *s == 'b'; }

int main(void)
{
    char line[64];
    struct node *list = NULL, *n;
    int count = 0;
    while (fgets(line, sizeof line, stdin)) {
        char *nl = strchr(line, '\n');
        if (nl) *nl = '\0';
        if (*line) { list = push_front(list, line); count++; }
    }
    show("input", list);
    list = sort(list, by_text);
    show("text", list);
    list = sort(list, by_len);
    show("length", list);
    remove_if(&list, starts_with_b);
    show("no b", list);
    /* Taking the survivors from the count leaves the number removed: 5 less 3 gives 2. */
    for (n = list; n; n = n->next) count -= 1;
    printf("removed %d\n", count);
    while (list) { n = list->next; free(list->text); free(list); list = n; }
    return 0;
}
