// The DOS file services at the register level: small .COM programs that
// call INT 21h and print what came back (carry and AX), on a scratch drive.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <map>

#include "run_helpers.h"
#include "runner/machine/decoder.h"
#include "runner/tools.h"

namespace {

namespace fs = std::filesystem;
using runner::RunOutcome;

// After the body: "report" prints "C" (carry set) or "-" and AX in hex,
// "hex" only AX, "puts" the ASCIZ text at SI; each then a space. All keep
// every register and the flags.
const char* const kRoutines = R"(
  mov ax,4C00h
  int 21h
report:
  pushf
  push dx
  push ax
  mov dl,'-'
  jnc .clear
  mov dl,'C'
.clear:
  mov ah,2
  int 21h
  pop ax
  pop dx
  popf
hex:
  pushf
  push ax
  push bx
  push cx
  push dx
  mov bx,ax
  mov cx,4
.digit:
  push cx
  mov cl,4
  rol bx,cl
  pop cx
  mov dl,bl
  and dl,0Fh
  add dl,'0'
  cmp dl,'9'
  jbe .put
  add dl,7
.put:
  mov ah,2
  int 21h
  loop .digit
  jmp space
puts:
  pushf
  push ax
  push bx
  push cx
  push dx
  push si
.next:
  mov dl,[si]
  inc si
  or dl,dl
  jz .end
  mov ah,2
  int 21h
  jmp .next
.end:
  pop si
space:
  mov dl,' '
  mov ah,2
  int 21h
  pop dx
  pop cx
  pop bx
  pop ax
  popf
  ret
buf: times 80 db 0
)";

// One program run on a drive of its own. The "before" and "after" maps use the same key form,
// relative to the drive's root with "/" after a folder, so a file the program leaves behind or
// loses shows up as a difference between maps. Host spelling counts in both.
struct Case {
  const char* name;
  std::map<std::string, std::string> before;  // host files of the drive; "/" ends a folder
  // Assembled ahead of kRoutines, so a body that runs off its end lands on the exit call there. A
  // body with data of its own has to jump over it, which is what the "end" labels are for.
  const char* body;
  // Compared exactly, blanks included: report, hex and puts each print a space after their text,
  // so the expected strings end in one.
  const char* out;
  std::map<std::string, std::string> after;  // every host file afterwards
};

// Lists the drive in the key form of Case::before, so the result can be compared with Case::after
// directly.
std::map<std::string, std::string> files_of(const std::string& root) {
  std::map<std::string, std::string> files;
  for (const auto& e : fs::recursive_directory_iterator(root)) {
    // Cuts off the root and the separator after it: with root "/t/C", "/t/C/sub/NEW.DAT" becomes
    // "sub/NEW.DAT". The root must not end in a slash itself, or the first letter of the name
    // would go too.
    std::string name = e.path().string().substr(root.size() + 1);
    if (e.is_directory()) {
      // The slash in the key is what tells a folder from an empty file, since both have empty
      // text.
      files[name + "/"] = "";
    } else {
      runner::read_file(e.path().string(), &files[name]);
    }
  }
  return files;
}

// Builds each case's drive, runs its program and compares the outcome, the output and the files. A
// case that does not assemble ends the whole loop, because ASSERT_TRUE returns from this function;
// the other checks let the remaining cases run.
void run_cases(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    runner_test::Scratch scratch;
    // The drive is a folder named C one level below the scratch folder. The name '..\C\A.TXT' in
    // RefusedNamesAndBadPointers counts on this: a ".." that climbed out of the root would come
    // back to a file that exists.
    const std::string root = scratch.path("C");
    fs::create_directory(root);
    // The map is sorted, so an entry "sub/" is handled before the files inside that folder.
    for (const auto& [name, text] : c.before) {
      if (name.back() == '/') {
        fs::create_directories(root + "/" + name);
      } else {
        runner::write_file(root + "/" + name, text);
      }
    }
    // The body must come first, as a .COM program starts at its first byte. The number is the
    // run's budget, which stops a program that loops.
    runner_test::Run run = runner_test::run_nasm(std::string(c.body) + kRoutines, 1000000, root);
    ASSERT_TRUE(run.built) << c.name << run.build_error;
    EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << c.name << run.result.message;
    EXPECT_EQ(run.out, c.out) << c.name;
    EXPECT_EQ(files_of(root), c.after) << c.name;
  }
}

// In the first case the new file gets handle 5, as 0 to 4 are the standard ones. After the seek to
// 1, a read of 80 bytes returns the 4 that are left, "ello". CX:DX = FFFF:FFFE is -2, so from the
// end of 5 bytes the position is 3. The seek to 1:0002 goes far past the end and succeeds, yet the
// file stays 5 bytes long because nothing is written there. The second close of the same handle
// gives error 6.
TEST(DosServices, CreateWriteSeekReadClose) {
  // In the second case 'Data.Txt' finds the host's data.txt, which keeps its spelling. The
  // zero-length write at position 4 leaves "0123". Writing on a read-only handle and reading on a
  // write-only one both give error 5, while access code 3 is refused at the open with 0Ch.
  run_cases({
      {"a file's whole life",
       {},
       R"(
  mov dx,name
  mov cx,0
  mov ah,3Ch
  int 21h
  call report           ; the first free handle
  mov bx,ax
  mov dx,text
  mov cx,5
  mov ah,40h
  int 21h
  call report           ; bytes written
  mov ax,4200h
  mov cx,0
  mov dx,1
  int 21h
  call report           ; DX:AX the new position
  mov ax,dx
  call hex
  mov dx,buf
  mov cx,80
  mov ah,3Fh
  int 21h
  call report           ; bytes read
  mov si,buf
  call puts
  mov ax,4202h
  mov cx,0FFFFh
  mov dx,0FFFEh         ; two before the end
  int 21h
  call report
  mov ax,4200h
  mov cx,1
  mov dx,2
  int 21h
  call report
  mov ax,dx
  call hex
  mov ah,3Eh
  int 21h
  call report
  mov ah,3Eh
  int 21h
  call report           ; closed already
  jmp end
name: db 'c:\out.txt',0
text: db 'hello'
end:
)",
       "-0005 -0005 -0001 0000 -0004 ello -0003 -0002 0001 -0000 C0006 ",
       {{"OUT.TXT", "hello"}}},
      {"open modes and a truncating write",
       {{"data.txt", "0123456789"}},
       R"(
  mov dx,name
  mov ax,3D02h
  int 21h
  call report
  mov bx,ax
  mov ax,4200h
  mov cx,0
  mov dx,4
  int 21h
  mov ah,40h
  mov cx,0              ; writing nothing cuts the file here
  int 21h
  call report
  mov dx,name
  mov ax,3D00h
  int 21h
  mov bx,ax
  mov ah,40h
  mov cx,1
  int 21h
  call report           ; read-only handle
  mov dx,name
  mov ax,3D03h
  int 21h
  call report           ; no such access code
  mov dx,name
  mov ax,3D41h          ; write only, sharing bits ignored
  int 21h
  mov bx,ax
  mov ah,3Fh
  mov cx,1
  mov dx,buf
  int 21h
  call report
  jmp end
name: db 'Data.Txt',0
end:
)",
       "-0005 -0000 C0005 C000C C0005 ",
       {{"data.txt", "0123"}}},
  });
}

// In the first case the moved file lands in the existing host folder "sub", which keeps its lower
// case, while the new name is stored as the program gave it. DI needs no segment set up, since ES
// equals DS when a .COM program starts.
TEST(DosServices, DeleteRenameAttributes) {
  // In the attributes case the result comes back in CX: 20h for a plain file, 21h once read-only
  // is set, 10h for the folder. A successful 4300h leaves AX alone, hence "-4300". The delete is
  // refused while the file is read-only, so a.txt must still be there afterwards. Subfunction 2
  // does not exist and gives error 1.
  run_cases({
      {"delete, rename, move",
       {{"a.txt", "a"}, {"b.txt", "b"}, {"sub/", ""}},
       R"(
  mov dx,a
  mov ah,41h
  int 21h
  call report
  mov ah,41h
  int 21h
  call report           ; gone
  mov dx,b
  mov di,moved
  mov ah,56h
  int 21h
  call report
  mov dx,sub
  mov di,moved
  mov ah,56h
  int 21h
  call report           ; a folder keeps its name
  jmp end
a: db 'A.TXT',0
b: db 'b.txt',0
moved: db 'SUB/NEW.DAT',0
sub: db 'SUB',0
end:
)",
       "-0000 C0002 -0000 C0005 ",
       {{"sub/", ""}, {"sub/NEW.DAT", "b"}}},
      {"attributes",
       {{"a.txt", "a"}, {"sub/", ""}},
       R"(
  mov dx,a
  mov ax,4300h
  int 21h
  call report
  mov ax,cx
  call hex
  mov ax,4301h
  mov cx,1
  int 21h
  call report
  mov ax,4300h
  int 21h
  mov ax,cx
  call hex
  mov ah,41h
  int 21h
  call report           ; read-only
  mov ax,4301h
  mov cx,2
  int 21h
  call report           ; hidden is refused
  mov dx,sub
  mov ax,4300h
  int 21h
  mov ax,cx
  call hex
  mov ax,4302h
  int 21h
  call report
  jmp end
a: db 'A.TXT',0
sub: db 'SUB',0
end:
)",
       "-4300 0020 -0000 0021 C0005 C0005 0010 C0001 ",
       {{"a.txt", "a"}, {"sub/", ""}}},
  });
}

// In the DTA the attribute is at 15h, the low word of the size at 1Ah and the name at 1Eh. CX =
// 10h lets folders into the search, so SUB is listed, and '*.*' matches it though it has no
// extension. The order checked is by name, not the order of the map's text. The first "jc done"
// works after "call report" because report keeps the carry flag; error 12h ends the list.
TEST(DosServices, FindFirstNextFillTheDta) {
  // The second case sets no DTA, so the name is read at 80h+1Eh = 9Eh in the PSP. It also tells
  // two failures apart: a pattern that matches nothing gives 12h, a folder that does not exist
  // gives 3.
  run_cases({
      {"a pattern in a DTA of the program's own",
       {{"one.txt", "1"}, {"two.txt", "22"}, {"three.c", "333"}, {"sub/", ""}},
       R"(
  mov dx,dta
  mov ah,1Ah
  int 21h
  mov ah,2Fh
  int 21h
  mov ax,bx
  sub ax,dta
  call hex              ; 2Fh gives it back
  mov dx,pattern
  mov cx,10h
  mov ah,4Eh
  int 21h
  call report
again:
  jc done
  mov si,dta+1Eh
  call puts
  mov al,[dta+15h]
  mov ah,0
  call hex
  mov ax,[dta+1Ah]
  call hex
  mov ah,4Fh
  int 21h
  jmp again
done:
  call report
  jmp end
pattern: db '*.*',0
dta: times 43 db 0
end:
)",
       "0000 -0000 ONE.TXT 0020 0001 SUB 0010 0000 THREE.C 0020 0003 TWO.TXT 0020 0002 C0012 ",
       {{"one.txt", "1"}, {"two.txt", "22"}, {"three.c", "333"}, {"sub/", ""}}},
      {"the default DTA is PSP:80h",
       {{"x.dat", ""}},
       R"(
  mov dx,pattern
  mov cx,0
  mov ah,4Eh
  int 21h
  call report
  mov si,80h+1Eh
  call puts
  mov dx,none
  mov ah,4Eh
  int 21h
  call report
  mov dx,nopath
  mov ah,4Eh
  int 21h
  call report
  jmp end
pattern: db '?.DAT',0
none: db '*.NO',0
nopath: db 'NONE\*.*',0
end:
)",
       "-0000 X.DAT C0012 C0003 ",
       {{"x.dat", ""}}},
  });
}

// Drive numbers differ between the calls: 19h counts from 0, so AL = 2 is C:, while 47h counts
// from 1 with 0 for the current drive, so 3 is C: and 4 fails with 0Fh. The 'x' put into buf first
// proves that 47h writes the empty name: puts then prints just its space, which makes the double
// blank. 1E03h is version 3.30, with the major number in AL and 1Eh = 30 in AH.
TEST(DosServices, DriveFolderVersion) {
  run_cases({
      {"19h, 47h, 30h",
       {},
       R"(
  mov ah,19h
  int 21h
  call hex
  mov byte [buf],'x'
  mov si,buf
  mov dl,0
  mov ah,47h
  int 21h
  call report
  call puts             ; the root: an empty name
  mov dl,3
  mov ah,47h
  int 21h
  call report
  mov dl,4
  mov ah,47h
  int 21h
  call report
  mov ax,3000h
  int 21h
  call hex
  mov ax,bx
  call hex
  mov ax,cx
  call hex
)",
       "1902 -0100  -0100 C000F 1E03 FF00 0000 ",
       {}},
  });
}

// Five of the twenty handles are taken at the start, so 15 opens succeed (DI = 000Fh) and the next
// gives error 4. After handle 7 is closed, the following open gets 7 again.
TEST(DosServices, TwentyHandlesAndTheStandardOnes) {
  // In the second case the new file takes the freed handle 1. The report still reaches the output
  // because function 02h does not go through that handle, whereas the 40h write does and ends up
  // in the file. The text written is the file's own name, so LOG holds "LOG", and the program
  // exits without closing it.
  run_cases({
      {"the 16th open fails",
       {{"f", ""}},
       R"(
  mov di,0
again:
  mov dx,name
  mov ax,3D00h
  int 21h
  jc full
  inc di
  jmp again
full:
  call report
  mov ax,di
  call hex
  mov bx,7
  mov ah,3Eh
  int 21h
  mov dx,name
  mov ax,3D00h
  int 21h
  call report           ; the freed handle
  jmp end
name: db 'F',0
end:
)",
       "C0004 000F -0007 ",
       {{"f", ""}}},
      {"handle 1 closed and reopened on a file",
       {},
       R"(
  mov bx,1
  mov ah,3Eh
  int 21h
  mov dx,name
  mov cx,0
  mov ah,3Ch
  int 21h
  call report           ; 02h still writes to standard output
  mov bx,ax
  mov dx,name
  mov cx,3
  mov ah,40h
  int 21h
  jmp end
name: db 'LOG',0
end:
)",
       "-0001 ",
       {{"LOG", "LOG"}}},
  });
}

// Works without kRoutines, since standard output may hold only what handle 1 was given. The count
// the read returned in AX becomes the length of the write, so "inp" checks both the bytes and the
// count.
TEST(DosServices, StandardErrorAndTheOtherDevices) {
  runner_test::Run run = runner_test::run_nasm(
      R"(
  mov dx,text
  mov cx,2
  mov bx,2
  mov ah,40h
  int 21h
  mov bx,3
  mov ah,40h
  int 21h
  mov bx,4
  mov ah,40h
  int 21h
  mov bx,0
  mov ah,3Fh
  mov cx,3
  mov dx,buf
  int 21h
  mov cx,ax
  mov bx,1
  mov ah,40h
  int 21h
  mov ax,4C00h
  int 21h
text: db 'e!'
buf: db 0,0,0
)",
      1000000, "", "input");
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.out, "inp");
  EXPECT_EQ(run.err, "e!e!");  // handles 2 and 4; 3 drops what it gets
}

// The program walks a list of ASCIZ names that ends with an empty one; lodsb moves SI past each
// terminator to the next name. A missing file gives 2, while a missing folder, a ".." above the
// root, another drive and an overlong name give 3. Opening a folder or a device name gives 5.
TEST(DosServices, RefusedNamesAndBadPointers) {
  run_cases({
      {"errors a program sees",
       {{"a.txt", "a"}, {"sub/", ""}},
       R"(
  mov si,names
next:
  cmp byte [si],0
  je finished
  mov dx,si
  mov ax,3D00h
  int 21h
  call report
skip:
  lodsb
  or al,al
  jnz skip
  jmp next
finished:
  mov dx,toolong
  mov ah,3Ch
  mov cx,0
  int 21h
  call report
  jmp end
names:
  db 'NONE.TXT',0
  db 'NONE\A.TXT',0
  db '..\C\A.TXT',0
  db 'D:A.TXT',0
  db 'SUB',0
  db 'NUL',0
  db 'con.txt',0
  db '*.*',0
  db 0
toolong: times 200 db 'a'
  db 0
end:
)",
       "C0002 C0003 C0003 C0003 C0005 C0005 C0005 C0002 C0003 ",
       {{"a.txt", "a"}, {"sub/", ""}}},
  });
  // These programs hand DOS a pointer it cannot use. Unlike the errors above, that ends the run
  // instead of setting the carry flag, so the runner's message is checked and not the output.
  struct Bad {
    const char* name;
    const char* nasm;
    // The CS:IP is that of the INT 21h that used the buffer, so it shifts when the code before it
    // changes size. In the first program 3+2+3+2 bytes come before the INT, which puts it at
    // 100h+0Ah = 010Ah.
    const char* message;
  };
  // In the second program the 16 letters fill FFF0h to FFFFh, so the name has no terminator before
  // the segment ends. In the third, setting the DTA passes; the search at 010Ch is what fails, as
  // the 43 bytes it needs do not fit in the 16 that remain.
  const Bad kBad[] = {
      {"a name outside the segment", "mov ax,2000h\nmov ds,ax\nmov dx,0\nmov ah,3Dh\nint 21h\n",
       "bad memory access (DOS buffer at 2000:0000 outside the program's segment) at CS:IP "
       "1000:010A"},
      {"a name running off the segment",
       "mov di,0FFF0h\nmov cx,16\nmov al,'a'\nrep stosb\nmov dx,0FFF0h\nmov ah,41h\nint 21h\n",
       "bad memory access (DOS buffer at 1000:FFF0 outside the program's segment) at CS:IP "
       "1000:010F"},
      {"a DTA running off the segment",
       "mov dx,0FFF0h\nmov ah,1Ah\nint 21h\nmov dx,p\nmov ah,4Eh\nint 21h\np: db '*.*',0\n",
       "bad memory access (DOS buffer at 1000:FFF0 outside the program's segment) at CS:IP "
       "1000:010C"},
  };
  for (const Bad& b : kBad) {
    runner_test::Scratch scratch;
    runner_test::Run run = runner_test::run_nasm(b.nasm, 1000000, scratch.path(""));
    ASSERT_TRUE(run.built) << run.build_error;
    EXPECT_EQ(run.result.outcome, RunOutcome::kBadMemory) << b.name;
    EXPECT_EQ(run.result.message, b.message) << b.name;
  }
}

// The services a C library of another compiler calls at start-up and in its
// library, each answered as DOS 3.3 answers it (values worked by hand).
TEST(DosServices, AnswerAsDos33Does) {
  // Calls 49h, 4Ah, 46h and 57h leave AX alone on success, so "-4A00" shows the function number.
  // Memory: the program's block starts at 1000h; cut to 800h it ends at 1800h, where a header
  // takes one paragraph. The next block is therefore 1801h, with 7FFh paragraphs free, and
  // 7FFh-100h-1 = 6FEh remain after it. Time 645Ch is 12<<11 | 34<<5 | 56/2, and date 279Fh is
  // (1999-1980)<<9 | 12<<5 | 31.
  run_cases({
      {"memory blocks: a .COM holds its whole segment until it shrinks",
       {},
       R"(
  mov ah,48h
  mov bx,1
  int 21h
  call report           ; nothing free
  mov ax,bx
  call hex              ; the largest block: none
  mov bx,1001h
  mov ah,4Ah
  int 21h               ; ES is the PSP: past the segment's end
  call report
  mov ax,bx
  call hex              ; at most 1000h paragraphs
  mov bx,800h
  mov ah,4Ah
  int 21h
  call report
  mov bx,100h
  mov ah,48h
  int 21h
  call report           ; 1000h + 800h + a header
  mov es,ax
  mov bx,0FFFFh
  mov ah,48h
  int 21h
  call report
  mov ax,bx
  call hex              ; 7FFh free less the block and a second header
  mov ah,49h
  int 21h
  call report
  mov ah,49h
  int 21h
  call report           ; no longer a block
  mov ax,cs
  mov es,ax
  mov bx,1000h
  mov ah,4Ah
  int 21h
  call report           ; the freed space joins again
)",
       "C0008 0000 C0008 1000 -4A00 -1801 C0008 06FE -49FE C0009 -4A00 ",
       {}},
      {"version, vectors, PSP, device bits, EXEC refused, Ctrl-Break",
       {},
       R"(
  mov ah,30h
  int 21h
  call hex
  mov ax,3561h
  int 21h
  mov ax,es
  call hex
  mov ax,bx
  call hex              ; a vector never set: the BIOS's IRET
  push ds
  mov ax,1234h
  mov ds,ax
  mov dx,5678h
  mov ax,2561h
  int 21h
  pop ds
  mov ax,3561h
  int 21h
  mov ax,es
  call hex
  mov ax,bx
  call hex
  mov ah,62h
  int 21h
  mov ax,bx
  call hex
  mov ax,4400h
  mov bx,1
  int 21h
  mov ax,dx
  call report           ; a character device, the console
  mov dx,buf
  mov ax,4B00h
  int 21h
  call report           ; no memory for another program
  mov ax,3301h
  mov dl,1
  int 21h
  mov ax,3300h
  mov dl,0
  int 21h
  mov al,dl
  mov ah,0
  call hex
  mov ah,0Eh
  mov dl,2
  int 21h
  mov ah,0
  call hex              ; drives A: to C:
)",
       "1E03 F000 FF53 1234 5678 1000 -80D3 C0008 0001 0003 ",
       {}},
      {"folders: make, enter, name, and refusals to remove",
       {},
       R"(
  mov dx,sub
  mov ah,39h
  int 21h
  call report
  mov dx,sub
  mov ah,3Bh
  int 21h
  call report
  mov dx,file
  mov cx,0
  mov ah,3Ch
  int 21h
  call report           ; created in the current folder
  mov bx,ax
  mov ah,3Eh
  int 21h
  mov si,buf
  mov dl,0
  mov ah,47h
  int 21h
  call puts
  mov dx,rootsub
  mov ah,3Ah
  int 21h
  call report           ; the current folder
  mov dx,top
  mov ah,3Bh
  int 21h
  call report
  mov dx,sub
  mov ah,3Ah
  int 21h
  call report           ; not empty
  mov dx,subfile
  mov cx,0
  mov ah,5Bh
  int 21h
  call report           ; exists
  jmp near end
sub: db 'SUB',0
rootsub: db '\SUB',0
top: db '\',0
file: db 'F.TXT',0
subfile: db 'SUB\F.TXT',0
end:
)",
       "-0000 -0000 -0005 SUB C0010 -0000 C0005 C0050 ",
       {{"SUB/", ""}, {"SUB/F.TXT", ""}}},
      {"duplicated handles write where the first did; a file's date and time",
       {},
       R"(
  mov bx,1
  mov ah,45h
  int 21h
  call report
  mov bx,ax
  mov dx,letter
  mov cx,1
  mov ah,40h
  int 21h
  mov bx,1
  mov cx,3
  mov ah,46h
  int 21h
  call report           ; handle 3 now writes standard output
  mov bx,3
  mov dx,letter
  mov cx,1
  mov ah,40h
  int 21h
  mov dx,file
  mov cx,0
  mov ah,3Ch
  int 21h
  mov bx,ax
  mov cx,645Ch          ; 12:34:56
  mov dx,279Fh          ; 1999-12-31
  mov ax,5701h
  int 21h
  call report
  xor cx,cx
  xor dx,dx
  mov ax,5700h
  int 21h
  mov ax,cx
  call hex
  mov ax,dx
  call hex
  jmp near end
letter: db 'D'
file: db 'T.TXT',0
end:
)",
       "-0005 D-4601 D-5701 645C 279F ",
       {{"T.TXT", ""}}},
  });
}

// A name not there as written has its whole folder read (in any letter
// case), and a search lists it: each entry read costs the budget 300, so
// 100 more entries cost an open of a missing name, or a search, 30,000 more.
TEST(DosServices, FolderEntriesReadAreCharged) {
  // The first program opens a name that is not there in any letter case; the second asks for the
  // first match alone, and must still pay for all the entries.
  const char* const kPrograms[] = {
      "  mov dx,name\n  mov ax,3D00h\n  int 21h\n  int 20h\nname: db 'MISSING.TXT',0\n",
      "  mov dx,name\n  xor cx,cx\n  mov ah,4Eh\n  int 21h\n  int 20h\nname: db '*.*',0\n",
  };
  for (const char* program : kPrograms) {
    runner_test::Scratch empty, full;
    // None of these names may match MISSING.TXT, or the open would succeed and no longer test the
    // failing path.
    for (int i = 0; i < 100; ++i) full.write("f" + std::to_string(i) + ".txt", "");
    runner_test::Run few = runner_test::run_nasm(program, 1000000, empty.path());
    runner_test::Run many = runner_test::run_nasm(program, 1000000, full.path());
    ASSERT_TRUE(few.built && many.built) << few.build_error;
    EXPECT_EQ(many.result.outcome, RunOutcome::kExited) << many.result.message;
    // Equal instruction counts show that the extra charge comes from reading the folder and not
    // from a longer path through the program.
    EXPECT_EQ(many.result.instructions, few.result.instructions) << program;
    // Taking the difference cancels whatever else the two runs are charged, so just the price of
    // the 100 entries is left.
    EXPECT_EQ(many.result.charged - few.result.charged, 100u * 300) << program;
  }
}

// A write 4 GiB into a new file, then 300 new files each written 100 bytes
// at 1 MiB: under the default limits no file passes 32 MiB (the first
// stays empty) and the run writes at most 256 MiB, the unwritten megabyte
// before each write counted: 255 files get theirs, the others nothing.
TEST(DosServices, SparseWritesStopAtTheDrivesLimits) {
  runner_test::Scratch scratch;
  // The first offset, FFFF:FF00, is 256 bytes below 4 GiB, so the end of the 100-byte write still
  // fits in 32 bits. "make" saves CX and DX because the create call needs both for itself. "bump"
  // counts in decimal: name+4 is the last digit, and a digit past '9' turns to '0' and carries to
  // the left, so F0009 is followed by F0010.
  runner_test::Run run = runner_test::run_nasm(R"(
  mov cx,0FFFFh
  mov dx,0FF00h
  call make
  mov cx,301
files:
  push cx
  mov si,name+4                 ; the next name: F0001.DAT, F0002.DAT, ...
bump:
  inc byte [si]
  cmp byte [si],'9'
  jbe named
  mov byte [si],'0'
  dec si
  jmp bump
named:
  mov cx,0010h
  xor dx,dx
  call make
  pop cx
  loop files
  int 20h
make:                           ; creates NAME, writes 100 bytes at CX:DX
  push cx
  push dx
  mov dx,name
  xor cx,cx
  mov ah,3Ch
  int 21h
  jc failed
  mov bx,ax
  pop dx
  pop cx
  mov ax,4200h
  int 21h
  mov dx,buf
  mov cx,100
  mov ah,40h
  int 21h
  mov ah,3Eh
  int 21h
  ret
failed:
  mov ax,4C01h
  int 21h
name: db 'F0000.DAT',0
buf: times 100 db 'x'
)",
                                               runner::kDefaultBudget, scratch.path());
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  // A create that fails exits with status 1, so 0 shows that files could still be created after
  // the drive stopped taking data.
  EXPECT_EQ(run.result.status, 0);
  uint64_t total = 0;
  int written = 0, empty = 0;
  for (const auto& e : fs::directory_iterator(scratch.path())) {
    uint64_t size = fs::file_size(e.path());
    total += size;
    // The size includes the unwritten megabyte before the 100 bytes.
    if (size == 0x100000 + 100) ++written;
    if (size == 0) ++empty;
  }
  // Each file counts 1,048,676 bytes; 255 of them make 267,412,380. That leaves 1,023,076 of the
  // 268,435,456, less than the megabyte before the next write, so the 256th file gets nothing.
  EXPECT_EQ(written, 255);
  // 302 files in all: F0000.DAT and the 301 of the loop.
  EXPECT_EQ(empty, 302 - 255);
  // Rules out partly written files: one of any other size would not be counted above but would
  // raise the total.
  EXPECT_EQ(total, 255u * (0x100000 + 100));
  // Many writes are cut short, yet the message must appear once.
  EXPECT_EQ(run.err,
            "vek86: a write on drive C: was cut short: a file may hold 33554432 bytes and a run "
            "write 268435456\n");
}

// A service not provided answers as DOS does, and says so once.
TEST(DosServices, UnknownServiceAnswersCarryAndNamesItOnce) {
  // 2Bh is called twice to show that both calls get the answer but just the first is reported.
  runner_test::Run run = runner_test::run_nasm(std::string(R"(
  mov ah,2Bh
  int 21h
  call report
  mov ah,2Bh
  int 21h
  call report
  mov ah,0
  int 10h
  call report
)") + kRoutines);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.out, "C0001 C0001 C0001 ");
  // The addresses are those of the INT instructions: the first follows a 2-byte MOV at 100h, so it
  // is at 0102h.
  EXPECT_EQ(run.err,
            "vek86: unknown DOS function INT 21h AH=2Bh at CS:IP 1000:0102 answered as DOS "
            "does: carry set, AX=0001h\n"
            "vek86: unknown BIOS function INT 10h AH=00h at CS:IP 1000:0110 answered as DOS "
            "does: carry set, AX=0001h\n");
}

// The program's own INT 0 handler is called for a division that fails, and
// returns after the division as on the 8086; the BIOS teletype writes.
TEST(DosServices, ProgramsDivideErrorHandlerAndBiosServices) {
  // The handler's 'Z' comes between 'A' and 'B': its IRET resumes after the DIV, for a return to
  // the DIV itself would divide by zero again without end. The input is a single 'x' (78h). INT
  // 16h AH=1 shows it without taking it, 0Bh answers AL = FFh with AH unchanged, and AH=0 takes
  // it, so the last look finds no key and 'E' is printed.
  runner_test::Run run = runner_test::run_nasm(std::string(R"(
  jmp near start
handler:
  mov ax,0E00h+'Z'
  int 10h
  iret
start:
  mov dx,handler
  mov ax,2500h
  int 21h
  mov ax,0E00h+'A'
  int 10h
  xor dx,dx
  mov ax,1
  xor bx,bx
  div bx
  mov ax,0E00h+'B'
  int 10h
  mov ah,1
  int 16h               ; a key waits: ZF clear, and it stays
  jz .none
  call hex
  mov ah,0Bh
  int 21h
  call hex
  mov ah,0
  int 16h
  call hex
  mov ah,1
  int 16h               ; none left
  jnz .none
  mov ax,0E00h+'E'
  int 10h
.none:
)") + kRoutines,
                                               1000000, "", "x");
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.out, "AZB0078 0BFF 0078 E") << run.result.message;

  // A vector set back to what 35h gave is DOS's again: the run ends.
  run = runner_test::run_nasm(R"(
  mov dx,0
  mov ax,2500h
  int 21h
  push ds
  mov dx,0FF53h
  mov bx,0F000h
  mov ds,bx
  mov ax,2500h
  int 21h
  pop ds
  xor dx,dx
  mov ax,1
  xor bx,bx
  div bx
)");
  ASSERT_TRUE(run.built) << run.build_error;
  // F000:FF53 is the address that 35h gives for an unset vector in AnswerAsDos33Does. Vector 0 was
  // first pointed at the program's own segment, so this outcome needs the second 2500h call to
  // have undone that.
  EXPECT_EQ(run.result.outcome, RunOutcome::kDivideError) << run.result.message;
}

// INT 23h goes to the program's own Ctrl-C handler once it sets one; INT
// 24h without one answers as DOS's own critical-error handler does when
// told to fail (AL = 3), and INT 23h without one ends the program (0).
TEST(DosServices, CtrlCAndCriticalErrorVectors) {
  // The first jump takes 3 bytes, which is why the handler sits at 103h, the value 3523h must
  // return. 'C' before 'R' shows the handler ran and its IRET came back. INT 24h changes AL alone,
  // so AX goes from 2400h to 2403h.
  runner_test::Run run = runner_test::run_nasm(std::string(R"(
  jmp near start
ctrlc:
  mov ax,0E00h+'C'
  int 10h
  iret
start:
  mov ax,2400h
  int 24h
  call hex              ; AL = 3: fail
  mov dx,ctrlc
  mov ax,2523h
  int 21h
  int 23h               ; the handler, which returns
  mov ax,0E00h+'R'
  int 10h
  mov ax,3523h
  int 21h
  mov ax,bx
  call hex              ; the vector set: the handler at 103h
)") + kRoutines);
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.out, "2403 CR0103 ");

  // The code after INT 23h would exit with status 5, so status 0 shows that it was not reached.
  // The 'a' printed before must survive the early end.
  run = runner_test::run_nasm("mov ah,2\nmov dl,'a'\nint 21h\nint 23h\nmov ax,4C05h\nint 21h\n");
  ASSERT_TRUE(run.built) << run.build_error;
  EXPECT_EQ(run.result.outcome, RunOutcome::kExited) << run.result.message;
  EXPECT_EQ(run.result.status, 0);
  EXPECT_EQ(run.out, "a");
}

}  // namespace

// Fourteen prefixes and an opcode that takes a ModR/M byte fill the longest
// instruction: the decoder must refuse it without reading a sixteenth byte
// (a fuzzed program found the read; the sanitizer build shows it).
TEST(Decoder, PrefixesThatFillTheLongestInstructionLeaveNoRoomForModrm) {
  // Exactly as long as the longest instruction, so that a read past the limit is also a read past
  // the array, which the sanitizer can catch.
  uint8_t bytes[runner::kMaxInstructionLength];
  std::fill(bytes, bytes + sizeof bytes - 1, uint8_t{0xF2});
  bytes[sizeof bytes - 1] = 0x3B;  // CMP r16,r/m16
  // A length of 0 is the decoder's refusal.
  EXPECT_EQ(runner::instruction_length(bytes), 0u);
  // The same prefix and opcode with room for the ModR/M byte: C0h names two registers and needs no
  // displacement, so the length is 1+1+1 = 3. This shows that the refusal above is due to the
  // missing room and not to the bytes themselves.
  const uint8_t cmp[runner::kMaxInstructionLength] = {0xF2, 0x3B, 0xC0};
  EXPECT_EQ(runner::instruction_length(cmp), 3u);
}
