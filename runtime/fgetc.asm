; The read side of the streams (records described in iob.asm).
; fgetc(fp) and getc(fp): the next byte (0..255), or -1 at the end of the
; file or after an error. getchar(): the same on standard input.
; _@_getc: the same with the record in SI (kept, as are DI and DX), for the
; routines written in assembly.
; A text stream gives CR LF as a line feed and ends at a Ctrl-Z.
_@fgetc:
_@getc:
        mov si,sp
        mov si,[si+2]
        jmp _@_getc
_@getchar:
        mov si,_@_iob
_@_getc:
        mov bx,[si]
        cmp bx,[si+2]
        jae .slow               ; nothing read ahead, or not reading yet
        mov al,[bx]
        test byte [si+12],4
        jnz .text
.take:  inc bx
        mov [si],bx
        xor ah,ah
        mov bx,ax
        ret
.text:  cmp al,13
        je .slow
        cmp al,26
        jne .take
.slow:  jmp _@_rslow

; The slow path of _@_getc: starts reading, refills the buffer, and reads
; CR LF and Ctrl-Z of a text stream.
_@_rslow:
        test byte [si+12],1
        jz .fail
        test byte [si+12],8
        jnz .eof
        cmp word [si+4],0
        je .reading
        call _@_flush           ; leave writing
        mov word [si+4],0
        jc .fail
.reading:
        mov bx,[si]
        cmp bx,[si+2]
        jb .byte
        call _@_fill
        jc .fail
        or ax,ax
        jz .eof
        mov bx,[si]
.byte:  mov al,[bx]
        inc bx
        mov [si],bx
        test byte [si+12],4
        jz .give
        cmp al,26
        je .ctrl_z
        cmp al,13
        jne .give
        cmp bx,[si+2]           ; a line feed after the CR makes it one
        jb .peek
        push ax
        call _@_fill
        pop ax
        jc .give
        mov bx,[si]
        cmp bx,[si+2]
        jae .give
.peek:  cmp byte [bx],10
        jne .give
        inc bx
        mov [si],bx
        mov al,10
.give:  xor ah,ah
        mov bx,ax
        xor cx,cx
        ret
.ctrl_z:
        dec word [si]           ; stays the end however often it is read
        or byte [si+12],8
.eof:   mov bx,-1
        xor cx,cx
        ret
.fail:  or byte [si+12],16
        mov bx,-1
        xor cx,cx
        ret

; _@_fill: reads the next bufferful of the record at SI after the buffer's
; first byte (kept free for ungetc); AX = the count, 0 at the end of the
; file (which sets the end flag); carry set, and the error flag, on an error.
; Standard output is flushed before standard input is read, so a prompt
; shows before the input is awaited. Keeps SI, DI and DX.
_@_fill:
        push dx
        cmp word [si+6],0       ; only standard input comes without a buffer
        jne .has_buffer
        mov word [si+6],_@_inbuf
.has_buffer:
        cmp si,_@_iob
        jne .read
        cmp word [_@_iob+14+4],0
        je .read
        push si
        mov si,_@_iob+14
        call _@_flush
        pop si
.read:  mov dx,[si+6]
        inc dx
        mov cx,[si+8]
        dec cx
        mov bx,[si+10]
        mov ah,3Fh
        int 21h
        jc .error
        mov [si],dx
        add dx,ax
        mov [si+2],dx
        or ax,ax
        jnz .done
        or byte [si+12],8
.done:  pop dx
        xor cx,cx
        ret
.error: call _@_doserr
        or byte [si+12],16
        pop dx
        xor cx,cx
        stc
        ret

; ungetc(c, fp): puts the byte c back to be read next (one byte at least
; always fits); returns c, or -1 when c is -1 or there is no room. Clears the
; end-of-file flag.
_@ungetc:
        mov si,sp
        mov ax,[si+4]
        mov si,[si+2]
        cmp ax,-1
        je .fail
        test byte [si+12],1
        jz .fail
        cmp word [si+4],0
        je .not_writing
        push ax
        call _@_flush
        mov word [si+4],0
        pop ax
.not_writing:
        cmp word [si+6],0
        jne .has_buffer
        mov word [si+6],_@_inbuf
.has_buffer:
        cmp word [si+2],0
        jne .reading
        mov bx,[si+6]           ; an empty read-ahead
        inc bx
        mov [si],bx
        mov [si+2],bx
.reading:
        mov bx,[si]
        cmp bx,[si+6]
        jbe .fail
        dec bx
        mov [bx],al
        mov [si],bx
        and byte [si+12],255-8
        xor ah,ah
        mov bx,ax
        xor cx,cx
        ret
.fail:  mov bx,-1
        xor cx,cx
        ret

section .bss
_@_inbuf: resb 512
section .text
