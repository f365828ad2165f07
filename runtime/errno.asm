; errno: the number of the last error a library routine reported (errno.h
; names them); the routines that fail set it, none clears it.
; _@_doserr: sets errno from the DOS error code in AX. Keeps every register.
_@errno: dw 0
_@_doserr:
        push si
        push ax
        mov si,_@_errmap
.next:  cmp byte [si],0
        je .other
        cmp al,[si]
        je .found
        add si,2
        jmp .next
.other: mov al,5                ; EIO
        jmp .set
.found: mov al,[si+1]
.set:   xor ah,ah
        mov [_@errno],ax
        pop ax
        pop si
        ret
; DOS error, errno: file or path not found and no more files ENOENT, too
; many open files EMFILE, access denied EACCES, bad handle EBADF, no memory
; ENOMEM, bad access code EINVAL, bad drive ENOENT, file exists EEXIST.
_@_errmap:
        db 2,2, 3,2, 18,2, 4,24, 5,13, 6,9, 8,12, 12,22, 15,2, 80,17, 0
