// _SetTranseiveCallback hands its arguments unchanged to the device-link library: a jump through
// the import, so that any argument list and calling convention pass through untouched.
asm(".text\n"
    ".globl \"__SetTranseiveCallback@8\"\n"
    "\"__SetTranseiveCallback@8\":\n"
    "  jmp *\"__imp__LinkSetTranseiveCallback@8\"\n");
