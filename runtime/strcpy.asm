; strcpy(d, s): copies the string s with its zero byte to d; returns d.
_@strcpy:
        mov si,sp
        mov di,[si+2]
        mov bx,[si+4]
        mov dx,di
        mov cx,-1
        xor al,al
        repne scasb
        not cx                  ; the length with the zero byte
        mov si,dx
        mov di,bx
        shr cx,1
        rep movsw
        adc cx,cx
        rep movsb
        ret
