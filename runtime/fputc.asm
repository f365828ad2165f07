; The write side of the streams (records described in iob.asm).
; fputc(c, fp) and putc(c, fp): writes the byte c; returns it (0..255) or -1.
; putchar(c): the same on standard output.
; _@_putc: the same with the byte in AL and the record in SI, for the other
; routines written in assembly; it keeps SI, DI and DX.
_@fputc:
_@putc:
        mov si,sp
        mov ax,[si+4]
        mov si,[si+2]
        jmp _@_putc
_@putchar:
        mov si,sp
        mov ax,[si+2]
        mov si,_@_iob+14
_@_putc:
        mov bx,[si]
        cmp bx,[si+4]
        jae .slow               ; full, or not writing yet
        test byte [si+12],4+128
        jnz .text               ; a line feed is written otherwise
.store: mov [bx],al
        inc bx
        mov [si],bx
        xor ah,ah
        mov bx,ax
        ret
.text:  cmp al,10
        jne .store
.slow:  jmp _@_wslow

; The slow path of _@_putc: starts writing, empties a full buffer, writes a
; line feed of a text stream as CR LF, empties a line-buffered stream's buffer
; after a line feed, or writes an unbuffered byte at once.
_@_wslow:
        push ax
        test byte [si+12],2
        jz .fail
        cmp word [si+2],0
        je .not_reading
        call _@_unread
.not_reading:
        test byte [si+12],64
        jnz .direct
        cmp word [si+4],0
        jne .writing
        cmp word [si+6],0       ; only standard output comes without a buffer
        jne .has_buffer
        mov word [si+6],_@_outbuf
.has_buffer:
        mov bx,[si+6]
        mov [si],bx
        add bx,[si+8]
        mov [si+4],bx
        mov word [_@_onexit],_@_flushall
.writing:
        pop ax
        push ax
        mov bx,[si]
        test byte [si+12],4
        jz .room
        cmp al,10
        jne .room
        inc bx                  ; CR LF takes two bytes
.room:  cmp bx,[si+4]
        jb .store
        call _@_flush
        jc .fail
.store: pop ax
        mov bx,[si]
        test byte [si+12],4
        jz .byte
        cmp al,10
        jne .byte
        mov byte [bx],13
        inc bx
.byte:  mov [bx],al
        inc bx
        mov [si],bx
        test byte [si+12],128
        jz .done
        cmp al,10
        jne .done
        push ax
        call _@_flush
        pop ax
        jc .failed
.done:  xor ah,ah
        mov bx,ax
        xor cx,cx
        ret
.direct:
        pop ax
        push ax
        test byte [si+12],4
        jz .one
        cmp al,10
        jne .one
        mov al,13
        call _@_wbyte
        jc .fail
        pop ax
        push ax
.one:   call _@_wbyte
        jc .fail
        pop ax
        xor ah,ah
        mov bx,ax
        xor cx,cx
        ret
.fail:  pop ax
.failed:
        or byte [si+12],16
        mov bx,-1
        xor cx,cx
        ret

; _@_wbyte: writes the byte in AL to the handle of the record at SI; carry
; set when it was not written. Keeps SI, DI and DX.
_@_wbyte:
        push dx
        push ax
        mov dx,sp
        mov bx,[si+10]
        mov cx,1
        mov ah,40h
        int 21h
        jc .dos
        cmp ax,1                ; a short count is a full disk
        jae .done               ; (carry clear)
        mov word [_@errno],28   ; ENOSPC
        stc
        jmp .done
.dos:   call _@_doserr
        stc
.done:  pop ax
        pop dx
        ret

; _@_flush: writes the buffered bytes of the record at SI (appending ones at
; the end of the file) and empties the buffer; carry set, the error flag and
; errno, when they could not all be written. Keeps SI, DI and DX; leaves CX zero.
_@_flush:
        push dx
        mov cx,[si]
        mov dx,[si+6]
        sub cx,dx
        jz .done
        test byte [si+12],32
        jz .write
        push cx
        push dx
        mov ax,4202h            ; to the end of the file
        mov bx,[si+10]
        xor cx,cx
        xor dx,dx
        int 21h
        pop dx
        pop cx
.write: mov bx,[si+10]
        mov ah,40h
        int 21h
        jc .dos
        cmp ax,cx
        jne .full
.done:  mov ax,[si+6]
        mov [si],ax
        pop dx
        xor cx,cx               ; also clears the carry
        ret
.full:  mov ax,28                ; a short count: ENOSPC
        mov [_@errno],ax
        jmp .error
.dos:   call _@_doserr
.error: or byte [si+12],16
        mov ax,[si+6]
        mov [si],ax
        pop dx
        xor cx,cx
        stc
        ret

; _@_flushall: flushes every stream that is writing; exit runs it.
_@_flushall:
        push si
        mov si,_@_iob
.next:  cmp word [si+4],0
        je .skip
        call _@_flush
.skip:  add si,14
        cmp si,_@_iobend
        jb .next
        pop si
        ret

; _@_unread: leaves reading on the record at SI: the file position goes back
; over the bytes read ahead but not taken (where the handle can seek), and
; the buffer is empty. Keeps SI, DI and DX; leaves CX zero.
_@_unread:
        push dx
        mov dx,[si]
        sub dx,[si+2]           ; minus the bytes not taken
        jz .empty
        mov cx,-1
        mov bx,[si+10]
        mov ax,4201h
        int 21h
.empty: mov ax,[si+6]
        mov [si],ax
        mov word [si+2],0
        and byte [si+12],255-8
        pop dx
        xor cx,cx
        ret

section .bss
_@_outbuf: resb 512
section .text
