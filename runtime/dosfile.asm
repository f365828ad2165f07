; The DOS file calls the stream routines written in C are built on; each
; returns -1 when DOS reports an error (carry set), and sets errno from it.
; _dopen(name, mode): opens the file (mode 0 read, 1 write, 2 both); the handle.
; _dcreat(name): creates or truncates the file; the handle.
; _dclose(h): closes the handle; 0.
; _dlseek(h, offset, origin): moves the position by the long offset from the
;   start (0), the position (1) or the end (2); 0, and the new position in
;   _dpos (a long, low word first).
; _ddel(name): deletes the file; 0.
; _dren(old, new): renames the file; 0.
; _fls(fp): writes the buffered bytes of the stream (see fputc.asm); 0.
; _unrd(fp): gives back the stream's read-ahead (see fputc.asm); 0.
_@_dopen:
        mov si,sp
        mov dx,[si+4]
        mov al,[si+2]
        mov ah,3Dh
        jmp _@_dos
_@_dcreat:
        mov si,sp
        mov dx,[si+2]
        xor cx,cx               ; normal attributes
        mov ah,3Ch
        jmp _@_dos
_@_dclose:
        mov si,sp
        mov bx,[si+2]
        mov ah,3Eh
        jmp _@_dos0
_@_dlseek:
        mov si,sp
        mov bx,[si+8]
        mov cx,[si+6]           ; the offset, pushed high word first
        mov dx,[si+4]
        mov al,[si+2]
        mov ah,42h
        int 21h
        jc _@_dos.error
        mov [_@_dpos],ax
        mov [_@_dpos+2],dx
        jmp _@_zero
_@_ddel:
        mov si,sp
        mov dx,[si+2]
        mov ah,41h
        jmp _@_dos0
_@_dren:
        mov si,sp
        mov dx,[si+4]
        mov di,[si+2]
        mov ah,56h
        jmp _@_dos0
_@_fls:
        mov si,sp
        mov si,[si+2]
        call _@_flush           ; which sets errno itself
        mov bx,0
        jnc .done
        mov bx,-1
.done:  ret
_@_unrd:
        mov si,sp
        mov si,[si+2]
        call _@_unread
        xor bx,bx
        ret
; BX = AX, or -1 when the carry is set; CX zero.
_@_dos:
        int 21h
        jc .error
        mov bx,ax
        xor cx,cx
        ret
.error: call _@_doserr
        mov bx,-1
        xor cx,cx
        ret
; _@_dos0 calls DOS, then goes on as _@_zero.
; _@_zero: BX = 0, or -1 when the carry is set; CX zero.
_@_dos0:
        int 21h
_@_zero:
        jc _@_dos.error
        xor bx,bx
        xor cx,cx
        ret
_@_dpos: dw 0,0
