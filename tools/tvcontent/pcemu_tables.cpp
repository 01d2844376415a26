// The decode tables of our BIOS, generated from the opcode description and from the 8086's own facts:
// effective addresses, conditional jumps, the FLAGS layout, parity and the decimal adjusts.
#include <array>
#include <cstdio>
#include <tuple>

#include "pcemu.h"

namespace tv {

namespace {

// Register-file word numbers, as the core counts them.
enum : uint8_t { AX, CX, DX, BX, SP, BP, SI, DI, ES, CS, SS, DS, ZERO };
// Register-file byte offsets of the flags; 24 is the low byte of the zero register.
enum : uint8_t { F_CF = 40, F_PF, F_AF, F_ZF, F_SF, F_TF, F_IF, F_DF, F_OF, F_NEVER = 24 };

void effective_address_tables(std::vector<std::string>* t) {
    // By r/m: first and second index register, default segment (BX+SI, BX+DI, BP+SI, BP+DI, SI, DI,
    // BP, BX); mod 0 has no displacement except r/m 6, which is the direct address.
    const uint8_t first[8] = {BX, BX, BP, BP, SI, DI, BP, BX};
    const uint8_t second[8] = {SI, DI, SI, DI, ZERO, ZERO, ZERO, ZERO};
    const uint8_t segment[8] = {DS, DS, SS, SS, DS, DS, SS, DS};
    for (int mod0 = 0; mod0 < 2; ++mod0) {
        std::string& tsecond = (*t)[4 * mod0 + 0];
        std::string& tfirst = (*t)[4 * mod0 + 1];
        std::string& tscale = (*t)[4 * mod0 + 2];
        std::string& tsegment = (*t)[4 * mod0 + 3];
        for (int rm = 0; rm < 8; ++rm) {
            bool direct = mod0 && rm == 6;
            tfirst += char(direct ? uint8_t(ZERO) : first[rm]);
            tsecond += char(direct ? uint8_t(ZERO) : second[rm]);
            tscale += char(!mod0 || direct ? 1 : 0);
            tsegment += char(direct ? uint8_t(DS) : segment[rm]);
        }
    }
}

void jump_tables(std::vector<std::string>* t) {
    // Taken (for the even opcode) when A or B or (C xor D), by (opcode >> 1) & 7: O, C, Z, C|Z, S, P,
    // S^O, Z|(S^O).
    const uint8_t rows[8][4] = {
        {F_OF, F_OF, F_OF, F_OF},       {F_CF, F_CF, F_CF, F_CF}, {F_ZF, F_ZF, F_ZF, F_ZF},
        {F_CF, F_ZF, F_CF, F_CF},       {F_SF, F_SF, F_SF, F_SF}, {F_PF, F_PF, F_PF, F_PF},
        {F_NEVER, F_NEVER, F_SF, F_OF}, {F_ZF, F_ZF, F_SF, F_OF},
    };
    for (int k = 0; k < 8; ++k)
        for (int j = 0; j < 4; ++j) (*t)[21 + j] += char(rows[k][j]);
    // FLAGS bits of CF, PF, AF, ZF, SF, TF, IF, DF, OF.
    const uint8_t bits[9] = {0, 2, 4, 6, 7, 8, 9, 10, 11};
    for (uint8_t b : bits) (*t)[25] += char(b);
    for (int v = 0; v < 256; ++v) (*t)[50] += char(__builtin_popcount(unsigned(v)) % 2 == 0);
}

void adjust_tables(std::vector<std::string>* t, uint8_t base,
                   PcemuAdjust (*adjust)(uint8_t, uint8_t, uint8_t)) {
    for (uint8_t cf = 0; cf < 2; ++cf)
        for (uint8_t af = 0; af < 2; ++af) {
            int b = base + 3 * af + 6 * cf;
            for (int al = 0; al < 256; ++al) {
                PcemuAdjust a = adjust(uint8_t(al), af, cf);
                (*t)[b - 1] += char(a.al);
                (*t)[b] += char(a.cf);
                (*t)[b + 1] += char(a.af);
            }
        }
}

using RowKey = std::tuple<uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t, uint8_t>;

RowKey key_of(const PcemuOpRow& r) {
    return {r.kase, r.extra, r.flags, r.base, r.imm, r.disp, r.id_bit2};
}

bool bit2_fits(uint8_t want, int id) {
    return want == PCEMU_BIT2_ANY || (want == PCEMU_BIT2_SET) == ((id & 4) != 0);
}

} // namespace

PcemuAdjust pcemu_daa(uint8_t al, uint8_t af, uint8_t cf) {
    PcemuAdjust out{al, 0, 0};
    if ((al & 0x0F) > 9 || af) {
        out.al = uint8_t(al + 6);
        out.af = 1;
    }
    if (al > 0x99 || cf) {
        out.al = uint8_t(out.al + 0x60);
        out.cf = 1;
    }
    return out;
}

PcemuAdjust pcemu_das(uint8_t al, uint8_t af, uint8_t cf) {
    PcemuAdjust out{al, 0, 0};
    if ((al & 0x0F) > 9 || af) {
        out.al = uint8_t(al - 6);
        out.cf = cf || al < 6;
        out.af = 1;
    }
    if (al > 0x99 || cf) {
        out.al = uint8_t(out.al - 0x60);
        out.cf = 1;
    }
    return out;
}

bool pcemu_tables_build(std::vector<std::string>* tables) {
    std::vector<std::string>& t = *tables;
    t.assign(PCEMU_TABLES, std::string());
    effective_address_tables(&t);
    jump_tables(&t);
    adjust_tables(&t, PCEMU_DAA_TABLE, pcemu_daa);
    adjust_tables(&t, PCEMU_DAS_TABLE, pcemu_das);

    // Translated ids: the fixed ones first, then one free id for every distinct row.
    std::array<int, 256> id_of_opcode;
    id_of_opcode.fill(-1);
    std::array<bool, 256> used{};
    std::array<const PcemuOpRow*, 256> row_of_id{};
    for (int i = 0; i < PCEMU_OP_ROW_COUNT; ++i) {
        const PcemuOpRow& r = PCEMU_OP_ROWS[i];
        if (r.id < 0) continue;
        if (used[size_t(r.id)] || !bit2_fits(r.id_bit2, r.id)) {
            std::fprintf(stderr, "tvcontent: id %d of \"%s\" is taken or unfit\n", r.id, r.what);
            return false;
        }
        used[size_t(r.id)] = true;
        row_of_id[size_t(r.id)] = &r;
    }
    for (int i = 0; i < PCEMU_OP_ROW_COUNT; ++i) {
        const PcemuOpRow& r = PCEMU_OP_ROWS[i];
        int id = r.id;
        for (int k = 0; id < 0 && k < i; ++k) {
            const PcemuOpRow& before = PCEMU_OP_ROWS[k];
            if (before.id < 0 && before.first >= 0 && key_of(before) == key_of(r))
                id = id_of_opcode[size_t(before.first)];
        }
        for (int candidate = 0; id < 0 && candidate < 256; ++candidate)
            if (!used[size_t(candidate)] && bit2_fits(r.id_bit2, candidate)) id = candidate;
        if (id < 0) {
            std::fprintf(stderr, "tvcontent: no free translated id for \"%s\"\n", r.what);
            return false;
        }
        used[size_t(id)] = true;
        row_of_id[size_t(id)] = &r;
        for (int o = r.first; o >= 0 && o <= r.last; ++o) {
            if (id_of_opcode[size_t(o)] >= 0) {
                std::fprintf(stderr, "tvcontent: opcode %02X is described twice\n", o);
                return false;
            }
            id_of_opcode[size_t(o)] = id;
        }
    }
    for (int o = 0; o < 256; ++o) {
        if (id_of_opcode[size_t(o)] < 0) {
            std::fprintf(stderr, "tvcontent: opcode %02X is not described\n", o);
            return false;
        }
        t[51] += char(id_of_opcode[size_t(o)]);
    }
    for (int id = 0; id < 256; ++id) {
        const PcemuOpRow* r = row_of_id[size_t(id)];
        PcemuOpRow none{};
        if (!r) r = &none;
        t[8] += char(r->kase);
        t[14] += char(r->extra);
        t[15] += char((r->flags & PCEMU_ROW_SZP) != 0);
        t[16] += char((r->flags & PCEMU_ROW_ARITH) != 0);
        t[17] += char((r->flags & PCEMU_ROW_LOGIC) != 0);
        t[18] += char(r->base);
        t[19] += char(r->imm);
        t[20] += char(r->disp);
    }
    return true;
}

} // namespace tv
