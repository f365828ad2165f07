; VEKARGC(): the argument count the calling function received in AL. The
; compiler passes no count to this call, so AL still holds the caller's.
_VEKARGC:
        mov bl,al
        xor bh,bh
        ret
