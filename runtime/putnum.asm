; putnum(n): writes n in signed decimal to standard output; returns n.
_putnum:
        mov si,sp
        mov ax,[si+2]
        push ax                 ; n, read back for its sign and as the result
        mov di,sp               ; one past the digit buffer
        sub sp,6                ; room for "-32768"
        mov si,di
        or ax,ax
        jns .digits
        neg ax                  ; -32768 stays 8000h, divided unsigned below
.digits:
        xor dx,dx
        mov cx,10
        div cx
        add dl,'0'
        dec si
        mov [si],dl
        or ax,ax
        jnz .digits
        cmp word [di],0
        jge .write
        dec si
        mov byte [si],'-'
.write: mov dx,si
        mov cx,di
        sub cx,si
        mov bx,1                ; standard output
        mov ah,40h
        int 21h
        add sp,6
        pop bx                  ; n
        xor cx,cx
        ret
