# Our PC BIOS: the services an 8086 program expects of the machine, on top of the emulator's host
# call (opcode 0F with a function byte: 0 console, 1 local time, 2 disk read, 3 disk write). Linked at
# F000:4000; tvcontent puts the entry jump and the decode tables in front of it.
.code16
.arch i8086

.macro HOSTCALL function
    .byte 0x0F, \function
.endm

# Private variables at F000:FF00, past the image's end; they outlive a restart.
.set boot_magic, 0xFF00        # SAVED once the host's boot registers are kept
.set boot_dl, 0xFF02           # the boot drive
.set boot_ax, 0xFF04           # the hard disk's sector count, low word
.set boot_cx, 0xFF06           # and high word
.set g_op, 0xFF08              # disk call: the function
.set g_count, 0xFF09           #   sectors asked for
.set g_head, 0xFF0A            #   head
.set g_sector, 0xFF0B          #   sector - 1
.set g_host, 0xFF0C            #   the drive: host disk index,
.set g_heads, 0xFF0D           #   heads,
.set g_spt, 0xFF0E             #   sectors a track,
.set g_total, 0xFF10           #   and sector count (two words)
.set time_buf, 0xFF20          # nine 32-bit fields of the host's local time
.set SAVED, 0x5AA5

# The BIOS data area, segment 0040.
.set KB_HEAD, 0x1A
.set KB_TAIL, 0x1C
.set KB_START, 0x1E
.set KB_END, 0x3E
.set TICKS, 0x6C
.set KEY_BYTE, 0xA6
# The same seen from segment 0000.
.set VIDEO_MODE, 0x449
.set CURSOR_COL, 0x49D
.set CURSOR_ROW, 0x49E

.text
.globl _start
_start:
    cli
    # The host sets DL (boot drive) and AX:CX (hard-disk sectors) only at power-on.
    cmpw $SAVED, %cs:boot_magic
    je 1f
    movw %ax, %cs:boot_ax
    movw %cx, %cs:boot_cx
    movb %dl, %cs:boot_dl
    movw $SAVED, %cs:boot_magic
1:  xorw %ax, %ax
    movw %ax, %ss
    movw $0x7C00, %sp
    movw %ax, %ds
    movw %ax, %es
    cld
    # Every vector to the empty handler, then the services.
    xorw %di, %di
    movw $256, %cx
2:  movw $int_none, %ax
    stosw
    movw %cs, %ax
    stosw
    loop 2b
    movw $vectors, %si
3:  lodsb %cs:(%si), %al
    cmpb $0xFF, %al
    je 4f
    xorb %ah, %ah
    shlw $1, %ax
    shlw $1, %ax
    movw %ax, %di
    lodsw %cs:(%si), %ax
    stosw
    jmp 3b
4:  movw $0x40, %ax
    movw %ax, %ds
    movw $KB_START, KB_HEAD
    movw $KB_START, KB_TAIL
    movw $0, TICKS
    movw $0, TICKS + 2
    xorw %ax, %ax
    movw %ax, %ds
    sti
    movw $0x0003, %ax
    int $0x10
    movw $msg_banner, %si
    call puts
    int $0x19

# vector number, handler; 0xFF ends the list
vectors:
    .byte 0x00
    .word int_divide
    .byte 0x01
    .word int_none
    .byte 0x04
    .word int_overflow
    .byte 0x07
    .word int_key
    .byte 0x08
    .word int_timer
    .byte 0x10
    .word int_video
    .byte 0x11
    .word int_equipment
    .byte 0x12
    .word int_memory
    .byte 0x13
    .word int_disk
    .byte 0x16
    .word int_keyboard
    .byte 0x18
    .word int_nodisk
    .byte 0x19
    .word int_boot
    .byte 0x1A
    .word int_time
    .byte 0xFF

# The zero-terminated text at CS:SI through the teletype.
puts:
    push %ax
    push %si
1:  lodsb %cs:(%si), %al
    testb %al, %al
    jz 2f
    movb $0x0E, %ah
    int $0x10
    jmp 1b
2:  pop %si
    pop %ax
    ret

halt:
    sti
    hlt
    jmp halt

int_none:
    iret

int_divide:
    push %si
    movw $msg_divide, %si
    call puts
    pop %si
    iret

int_overflow:
    push %si
    movw $msg_overflow, %si
    call puts
    pop %si
    iret

# A key from the host (its byte at 0040:00A6) into the keyboard buffer; lost when the buffer is full.
int_key:
    push %ax
    push %bx
    push %cx
    push %ds
    movw $0x40, %ax
    movw %ax, %ds
    movw KB_TAIL, %bx
    movw %bx, %cx
    addw $2, %cx
    cmpw $KB_END, %cx
    jb 1f
    movw $KB_START, %cx
1:  cmpw KB_HEAD, %cx
    je 2f
    movb KEY_BYTE, %al
    xorb %ah, %ah
    movw %ax, (%bx)
    movw %cx, KB_TAIL
2:  pop %ds
    pop %cx
    pop %bx
    pop %ax
    iret

# The timer: once a run of the emulator.
int_timer:
    push %ax
    push %ds
    movw $0x40, %ax
    movw %ax, %ds
    addw $1, TICKS
    adcw $0, TICKS + 2
    pop %ds
    pop %ax
    iret

int_equipment:
    movw $0x0021, %ax              # one floppy drive, 80 x 25 colour text
    iret

int_memory:
    movw $640, %ax
    iret

# Video: AH 00 set mode, 02 set cursor, 0E teletype; the cursor is kept at 0000:049D (column) and
# 0000:049E (row), the text page is B800.
int_video:
    cmpb $0x0E, %ah
    je video_tty
    cmpb $0x02, %ah
    je video_cursor
    cmpb $0x00, %ah
    je video_mode
    iret

video_cursor:
    push %ax
    push %ds
    xorw %ax, %ax
    movw %ax, %ds
    movb %dl, CURSOR_COL
    movb %dh, CURSOR_ROW
    pop %ds
    pop %ax
    iret

video_mode:
    push %ax
    push %cx
    push %dx
    push %di
    push %ds
    push %es
    xorw %cx, %cx
    movw %cx, %ds
    movb %al, VIDEO_MODE
    movb $0x29, %ah                # mode register: 80 x 25 text
    cmpb $4, %al
    jb 1f
    cmpb $6, %al
    ja 1f
    movb $0x0A, %ah                # the graphics modes 4 to 6
1:  movb %ah, %al
    movw $0x3D8, %dx
    outb %al, %dx
    movw $0xB800, %ax
    movw %ax, %es
    xorw %di, %di
    movw $0x0720, %ax
    movw $2000, %cx
    cld
    rep stosw
    movw $0, CURSOR_COL
    pop %es
    pop %ds
    pop %di
    pop %dx
    pop %cx
    pop %ax
    iret

# Teletype: 13 goes to the start of the next row, 8 steps back and blanks the cell, any other byte is
# written and the cursor moves on (a wrap to column 0 goes one row down); at row 25 the page scrolls.
video_tty:
    push %ax
    push %bx
    push %cx
    push %dx
    push %si
    push %di
    push %ds
    push %es
    # A zero goes to the page like any byte but not to the console, where it would print nothing.
    testb %al, %al
    jz 1f
    HOSTCALL 0
1:  xorw %bx, %bx
    movw %bx, %ds
    movw $0xB800, %bx
    movw %bx, %es
    movb CURSOR_COL, %dl
    movb CURSOR_ROW, %dh
    cmpb $13, %al
    je tty_return
    cmpb $8, %al
    je tty_back
    call tty_put
    xorb %ah, %ah
    movb %dl, %al
    incw %ax
    movb $80, %bl
    divb %bl
    movb %ah, %dl
    testb %dl, %dl
    jnz tty_scroll
    incb %dh
    jmp tty_scroll
tty_return:
    xorb %dl, %dl
    incb %dh
    jmp tty_scroll
tty_back:
    testb %dl, %dl
    jz 1f
    decb %dl
1:  movb $' ', %al
    call tty_put
tty_scroll:
    cmpb $25, %dh
    jne tty_done
    push %ds
    movw %es, %bx
    movw %bx, %ds
    movw $160, %si
    xorw %di, %di
    movw $24 * 80, %cx
    cld
    rep movsw
    movw $0x0720, %ax
    movw $80, %cx
    rep stosw
    pop %ds
    movb $24, %dh
tty_done:
    movb %dl, CURSOR_COL
    movb %dh, CURSOR_ROW
    pop %es
    pop %ds
    pop %di
    pop %si
    pop %dx
    pop %cx
    pop %bx
    pop %ax
    iret

# AL at row DH, column DL of the page at ES, when that cell is on the page.
tty_put:
    cmpb $25, %dh
    jae 1f
    cmpb $80, %dl
    jae 1f
    push %ax
    push %di
    push %ax
    movb $80, %al
    mulb %dh
    addb %dl, %al
    adcb $0, %ah
    shlw $1, %ax
    movw %ax, %di
    pop %ax
    movb $0x07, %ah
    movw %ax, %es:(%di)
    pop %di
    pop %ax
1:  ret

# Keyboard: AH 00 waits for a key (AL its code), 01 reports one without taking it (ZF when there is
# none), 02 the shift state (none).
int_keyboard:
    cmpb $0x00, %ah
    je kb_read
    cmpb $0x01, %ah
    je kb_peek
    cmpb $0x02, %ah
    je kb_shift
    iret
kb_shift:
    xorb %al, %al
    iret
kb_read:
    push %bx
    push %ds
    movw $0x40, %bx
    movw %bx, %ds
1:  cli
    movw KB_HEAD, %bx
    cmpw KB_TAIL, %bx
    jne 2f
    sti
    hlt
    jmp 1b
2:  movw (%bx), %ax
    addw $2, %bx
    cmpw $KB_END, %bx
    jb 3f
    movw $KB_START, %bx
3:  movw %bx, KB_HEAD
    pop %ds
    pop %bx
    iret
kb_peek:
    push %bx
    push %ds
    movw $0x40, %bx
    movw %bx, %ds
    sti
    movw KB_HEAD, %bx
    cmpw KB_TAIL, %bx
    je 1f
    movw (%bx), %ax
1:  pop %ds
    pop %bx
    lret $2

# The drive in DL: host disk index, heads, sectors a track and sector count into the g_ variables; CF
# when there is no such drive. A hard disk of 0 or FFFF:FFFF sectors is none.
geometry:
    push %ax
    cmpb $0x00, %dl
    jne 1f
    movb $1, %cs:g_host
    movb $2, %cs:g_heads
    movb $18, %cs:g_spt
    movw $2880, %cs:g_total
    movw $0, %cs:g_total + 2
    jmp 3f
1:  cmpb $0x80, %dl
    jne 2f
    movw %cs:boot_ax, %ax
    orw %cs:boot_cx, %ax
    jz 2f
    movw %cs:boot_ax, %ax
    andw %cs:boot_cx, %ax
    cmpw $0xFFFF, %ax
    je 2f
    movw %cs:boot_ax, %ax
    movw %ax, %cs:g_total
    movw %cs:boot_cx, %ax
    movw %ax, %cs:g_total + 2
    movb $0, %cs:g_host
    movb $16, %cs:g_heads
    movb $63, %cs:g_spt
3:  pop %ax
    clc
    ret
2:  pop %ax
    stc
    ret

# Disk: AH 00 reset, 01 status, 02 read, 03 write (AL sectors, at most 127; CH, CL cylinder and sector,
# DH head, DL drive 00 or 80, ES:BX the buffer), 08 the drive's geometry, 15 its type and size.
int_disk:
    sti
    cmpb $0x00, %ah
    je disk_ok
    cmpb $0x01, %ah
    je disk_ok
    cmpb $0x02, %ah
    je disk_rw
    cmpb $0x03, %ah
    je disk_rw
    cmpb $0x08, %ah
    je disk_params
    cmpb $0x15, %ah
    je disk_type
    movb $0x01, %ah
    stc
    lret $2
disk_ok:
    xorb %ah, %ah
    clc
    lret $2

disk_rw:
    push %bx
    push %cx
    push %dx
    push %si
    push %di
    push %bp
    movb %ah, %cs:g_op
    movb %dh, %cs:g_head
    call geometry
    jc rw_nodrive
    testb %al, %al
    jz rw_bad
    cmpb $127, %al
    ja rw_bad
    movb %al, %cs:g_count
    movb %cl, %ah
    andb $0x3F, %ah
    jz rw_bad
    decb %ah
    movb %ah, %cs:g_sector
    # The cylinder: CH and bits 6 and 7 of CL.
    movb %cl, %al
    movb $6, %cl
    shrb %cl, %al
    movb %al, %ah
    movb %ch, %al
    # LBA = (cylinder x heads + head) x sectors a track + sector - 1
    movb %cs:g_heads, %cl
    xorb %ch, %ch
    mulw %cx
    addb %cs:g_head, %al
    adcb $0, %ah
    movb %cs:g_spt, %cl
    mulw %cx
    movb %cs:g_sector, %cl
    addw %cx, %ax
    adcw $0, %dx
    movw %ax, %bp
    movw %dx, %si
    # The whole transfer must lie on the disk.
    movb %cs:g_count, %cl
    addw %cx, %ax
    adcw $0, %dx
    cmpw %cs:g_total + 2, %dx
    ja rw_range
    jb 1f
    cmpw %cs:g_total, %ax
    ja rw_range
1:  movb %cs:g_count, %ah
    xorb %al, %al
    shlw $1, %ax
    movw %ax, %di
    movb %cs:g_host, %dl
    cmpb $0x03, %cs:g_op
    je 2f
    HOSTCALL 2
    jmp 3f
2:  HOSTCALL 3
3:  cmpw %di, %ax
    jne rw_short
    movb %cs:g_count, %al
    xorb %ah, %ah
    clc
    jmp rw_done
rw_short:
    movb %ah, %al                  # whole sectors moved
    shrb $1, %al
    movb $0x04, %ah
    jmp rw_fail
rw_nodrive:
    movw $0x8000, %ax
    jmp rw_fail
rw_range:
    movw $0x0400, %ax
    jmp rw_fail
rw_bad:
    movw $0x0100, %ax
rw_fail:
    stc
rw_done:
    pop %bp
    pop %di
    pop %si
    pop %dx
    pop %cx
    pop %bx
    lret $2

disk_params:
    call geometry
    jc disk_none
    cmpb $0x80, %dl
    je 1f
    movw $0x0004, %bx              # a 1.44 MB drive: 80 cylinders, 2 heads, 18 sectors
    movw $0x4F12, %cx
    movw $0x0101, %dx
    xorb %ah, %ah
    clc
    lret $2
1:  movw %cs:g_total, %ax          # hard disk: 16 heads, 63 sectors, at most 1024 cylinders
    movw %cs:g_total + 2, %dx
    cmpw $1008, %dx
    jae 2f
    movw $1008, %cx
    divw %cx
    cmpw $1024, %ax
    jbe 3f
2:  movw $1024, %ax
3:  testw %ax, %ax
    jz 4f
    decw %ax
4:  movb %al, %ch
    movb %ah, %cl
    andb $3, %cl
    rorb $1, %cl
    rorb $1, %cl
    orb $63, %cl
    movw $0x0F01, %dx
    xorb %ah, %ah
    clc
    lret $2
disk_none:
    movb $0x01, %ah
    stc
    lret $2

disk_type:
    call geometry
    jc 2f
    cmpb $0x80, %dl
    je 1f
    movb $0x01, %ah                # a diskette drive
    clc
    lret $2
1:  movw %cs:g_total + 2, %cx      # a hard disk of CX:DX sectors
    movw %cs:g_total, %dx
    movb $0x03, %ah
    clc
    lret $2
2:  xorb %ah, %ah                  # no such drive
    clc
    lret $2

# Boot: sector 0 of the boot drive to 0000:7C00, started with DL = the drive.
int_boot:
    sti
    xorw %ax, %ax
    movw %ax, %ds
    movw %ax, %es
    movw $0x0201, %ax
    movw $0x7C00, %bx
    movw $0x0001, %cx
    movb %cs:boot_dl, %dl
    xorb %dh, %dh
    int $0x13
    jc 1f
    cmpw $0xAA55, 0x7DFE
    jne 2f
    movb %cs:boot_dl, %dl
    ljmp $0, $0x7C00
1:  movw $msg_noread, %si
    call puts
    jmp halt
2:  movw $msg_nosig, %si
    call puts
    jmp halt

int_nodisk:
    movw $msg_noread, %si
    call puts
    jmp halt

# Time: AH 00 the tick count in CX:DX, 02 the clock (CH hours, CL minutes, DH seconds), 04 the date
# (CH century, CL year, DH month, DL day), in BCD from the host's local time.
int_time:
    cmpb $0x00, %ah
    je time_ticks
    cmpb $0x02, %ah
    je time_clock
    cmpb $0x04, %ah
    je time_date
    iret
time_ticks:
    push %ds
    movw $0x40, %dx
    movw %dx, %ds
    cli
    movw TICKS, %dx
    movw TICKS + 2, %cx
    pop %ds
    xorb %al, %al
    iret
time_clock:
    push %ax
    push %bx
    push %es
    call host_time
    movb %cs:time_buf + 8, %al
    call bcd
    movb %al, %ch
    movb %cs:time_buf + 4, %al
    call bcd
    movb %al, %cl
    movb %cs:time_buf, %al
    call bcd
    movb %al, %dh
    xorb %dl, %dl
    pop %es
    pop %bx
    pop %ax
    clc
    lret $2
time_date:
    push %ax
    push %bx
    push %es
    call host_time
    movb %cs:time_buf + 20, %al    # years since 1900
    movb $0x19, %ch
    cmpb $100, %al
    jb 1f
    subb $100, %al
    movb $0x20, %ch
1:  call bcd
    movb %al, %cl
    movb %cs:time_buf + 16, %al    # months from 0
    incb %al
    call bcd
    movb %al, %dh
    movb %cs:time_buf + 12, %al
    call bcd
    movb %al, %dl
    pop %es
    pop %bx
    pop %ax
    clc
    lret $2

host_time:
    movw %cs, %bx
    movw %bx, %es
    movw $time_buf, %bx
    HOSTCALL 1
    ret

# AL (0 to 99) to packed BCD; AH is lost.
bcd:
    aam
    shlb $1, %ah
    shlb $1, %ah
    shlb $1, %ah
    shlb $1, %ah
    orb %ah, %al
    ret

msg_banner:
    .asciz "Tarvelin PC BIOS\r"
msg_divide:
    .asciz "divide error\r"
msg_overflow:
    .asciz "overflow\r"
msg_noread:
    .asciz "no boot disk\r"
msg_nosig:
    .asciz "the boot sector has no signature\r"
