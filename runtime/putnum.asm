; putnum(n): writes n in signed decimal to standard output; returns n.
_@putnum:
        mov si,sp
        mov ax,[si+2]
        push ax                 ; n, read back for its sign and as the result
        sub sp,8                ; room for "-32768" and its zero byte
        mov di,sp
        add di,7
        mov byte [di],0
        or ax,ax
        jns .digits
        neg ax                  ; -32768 stays 8000h, divided unsigned below
.digits:
        xor dx,dx
        mov cx,10
        div cx
        add dl,'0'
        dec di
        mov [di],dl
        or ax,ax
        jnz .digits
        mov si,sp
        cmp word [si+8],0
        jge .write
        dec di
        mov byte [di],'-'
.write: mov si,_@_iob+14
        call _@_puts
        add sp,8
        pop bx                  ; n
        xor cx,cx
        ret
