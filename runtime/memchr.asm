; memchr(s, c, n): the first of the n bytes at s that is the byte c, or NULL.
_@memchr:
        mov si,sp
        mov di,[si+6]
        mov al,[si+4]
        mov cx,[si+2]
        xor bx,bx
        jcxz .done
        repne scasb
        jne .done
        lea bx,[di-1]
.done:  xor cx,cx
        ret
