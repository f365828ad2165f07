; puts(s): writes the string s and a line feed to standard output.
; putstr(s): writes the string s to standard output, no line feed.
; fputs(s, fp): writes the string s to the stream fp.
; Each returns 0, or -1 when the stream could not be written.
_@puts:
        mov si,sp
        mov di,[si+2]
        mov si,_@_iob+14
        call _@_puts
        or bx,bx
        jnz .done
        mov al,10
        call _@_putc
        cmp bx,-1               ; -1 stays the error, 10 becomes 0
        je .done
        xor bx,bx
.done:  ret
_@putstr:
        mov si,sp
        mov di,[si+2]
        mov si,_@_iob+14
        jmp _@_puts
_@fputs:
        mov si,sp
        mov di,[si+4]
        mov si,[si+2]
; _@_puts: writes the string at DI to the record at SI; BX = 0 or -1.
_@_puts:
.next:  mov al,[di]
        or al,al
        jz .done
        inc di
        call _@_putc
        cmp bx,-1
        jne .next
        ret
.done:  xor bx,bx
        ret
