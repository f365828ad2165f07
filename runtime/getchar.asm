; getchar(): the next byte of standard input (0..255), or -1 at its end.
_getchar:
        push cx                 ; a zero word; the byte is read into its low half
        mov dx,sp
        xor bx,bx               ; standard input
        mov cx,1
        mov ah,3Fh
        int 21h
        pop bx
        jc .end                 ; read error
        or ax,ax
        jz .end                 ; nothing read: end of input
        xor cx,cx
        ret
.end:   mov bx,-1
        xor cx,cx
        ret
