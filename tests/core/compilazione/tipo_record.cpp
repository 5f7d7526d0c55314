// Built by CTest, not by the test executables: a handle takes only records of its file. With no macro set it
// must compile; with either macro it must not.
#include "core/store/file_dati.h"
#include "core/store/records/piano_conti.h"
#include "core/store/records/saldi_iva.h"

int prova(core::Contesto& ctx) {
#if defined(WRITES_OTHER_RECORD)
    (void)ctx;
    core::File<core::RecPianoConti> pc;
    return pc.scrivi("00001", core::RecSaldiIva{}, core::SCRIVI);
#elif defined(OPENS_OTHER_FILE)
    core::File<core::RecSaldiIva> si;
    return core::apri_file(ctx, si, core::PIANO_CONTI, 1);
#else
    core::File<core::RecPianoConti> pc;
    if (int s = core::apri_file(ctx, pc, core::PIANO_CONTI, 1)) return s;
    return core::in_unita(pc, [&] { return pc.scrivi("00001", core::RecPianoConti{}, core::SCRIVI); });
#endif
}
