; strlen(s): the number of bytes before the zero byte that ends s.
_@strlen:
        mov si,sp
        mov di,[si+2]
        mov cx,-1
        xor al,al
        repne scasb
        mov bx,cx
        not bx
        dec bx
        xor cx,cx
        ret
