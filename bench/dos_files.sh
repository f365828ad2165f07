#!/usr/bin/env bash
# What vek86's DOS file services cost. Prints:
#  - the wall time of reading a 1 MB file through INT 21h 3Fh in 512-byte
#    pieces, beside dd reading it with the same piece size on the host;
#  - the cost of one service call beyond the emulated loop around it, for a
#    service with no host call (19h), one lseek (42h), one 512-byte read
#    (3Fh) and an open+close pair (3Dh+3Eh).
# Usage: bench/dos_files.sh [BUILD_DIR]   (default build; needs nasm)
set -euo pipefail
build=${1:-build}
vek86=$(realpath "$build/runner/vek86")
runs=${RUNS:-5}
calls=${CALLS:-200000}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

head -c 1048576 /dev/urandom >"$work/BIG.DAT"

com() {  # com NAME BODY: assembles BODY (a .COM at 100h) into NAME.COM
  printf 'CPU 8086\nBITS 16\nORG 100h\n%s\n' "$2" >"$work/$1.asm"
  nasm -f bin -O0 -o "$work/$1.COM" "$work/$1.asm"
}

# The median of RUNS wall times of a command, in seconds.
median() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s.%N)
    "$@" >/dev/null
    end=$(date +%s.%N)
    times+=("$(awk "BEGIN { print $end - $start }")")
  done
  printf '%s\n' "${times[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p"
}

com read '
  mov dx,name
  mov ax,3D00h
  int 21h
  mov bx,ax
again:
  mov dx,buf
  mov cx,512
  mov ah,3Fh
  int 21h
  or ax,ax
  jnz again
  mov ax,4C00h
  int 21h
name: db "BIG.DAT",0
buf:'

# loop_com NAME SETUP CALL: CALLS times CALL (an empty CALL for the bare loop).
loop_com() {
  com "$1" "
  mov dx,name
  mov ax,3D00h
  int 21h
  mov bx,ax
  mov si,$((calls / 1000))
outer:
  mov di,1000
inner:
  $2
  dec di
  jnz inner
  dec si
  jnz outer
  mov ax,4C00h
  int 21h
name: db 'BIG.DAT',0
buf:"
}

loop_com bare ''
loop_com drive 'mov ah,19h
  int 21h'
loop_com seek 'mov ax,4200h
  xor cx,cx
  xor dx,dx
  int 21h'
loop_com read512 'push bx
  mov ax,4200h
  xor cx,cx
  xor dx,dx
  int 21h
  mov dx,buf
  mov cx,512
  mov ah,3Fh
  int 21h
  pop bx'
loop_com openclose 'push bx
  mov dx,name
  mov ax,3D00h
  int 21h
  mov bx,ax
  mov ah,3Eh
  int 21h
  pop bx'

cd "$work"
read_time=$(median "$vek86" -d "$work" read.COM)
dd_time=$(median dd if=BIG.DAT of=/dev/null bs=512 status=none)
printf 'read 1 MB in 512-byte pieces: vek86 %.3f s, dd on the host %.3f s\n' "$read_time" "$dd_time"

bare=$(median "$vek86" -b 2000000000 -d "$work" bare.COM)
per_call() {  # per_call NAME: microseconds per loop pass beyond the bare loop
  local t
  t=$(median "$vek86" -b 2000000000 -d "$work" "$1.COM")
  awk "BEGIN { print ($t - $bare) * 1000000 / $calls }"
}
printf 'per call (%d calls, beyond the bare loop):\n' "$calls"
printf '  19h current drive (no host call)   %6.2f us\n' "$(per_call drive)"
printf '  42h seek (one lseek)               %6.2f us\n' "$(per_call seek)"
printf '  42h + 3Fh 512 bytes (lseek, read)  %6.2f us\n' "$(per_call read512)"
printf '  3Dh + 3Eh open and close           %6.2f us\n' "$(per_call openclose)"
