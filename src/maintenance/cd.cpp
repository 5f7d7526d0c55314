/*
 * Lists disc writers and burns one archive file to a blank CD, with libisofs building the image
 * and libburn writing it. A caller chooses a drive with scegli, starts with avvia, polls controlla
 * until it stops reporting InCorso, and ends with concludi, which ejects. The chosen drive stays
 * grabbed in the private Impl, along with the objects of the write in progress, and is given back
 * by a new choice, by concludi or by the destructor. Failure details are gathered in esteso_ and
 * put into words by the functions that describe errors.
 */
#include "maintenance/cd.h"

// In C++ libburn declares itself in namespace burn, while libisofs names a global burn_source: the same C
// struct, handed from one to the other by a cast.
#include <libisofs/libisofs.h>
#include <libburn/libburn.h>
using namespace burn;
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <mutex>

namespace maintenance {

namespace {

// A text's position is its code less PRIMO_ERRORE_UNITA, so entries must not be reordered or
// removed: code 1002 is index 2, "The drive is not ready".
const char* const ERRORI_UNITA[] = {
    "No additional error data was reported",
    "Abnormal I/O Termination",
    "The drive is not ready",
    "Communication with drive unit failed",
    "The drive could not track properly",
    "Writing error of unknown origin",
    "Writing occurred, but recovery is needed",
    "Recovery attempt failed",
    "A buffer under-run has occurred",
    "The disc could not be read",
    "The drive's attempts at reading retries failed",
    "The read timed out",
    "While reading, the LEC was not recovered",
    "The CIRC could not be validated",
    "Reading of the UPC failed",
    "Reading of the ISRC failed",
    "Streaming while reading was interrupted",
    "Drive could not position media",
    "An incompatible parameter length was sent to the drive",
    "A transfer error occurred to the drive",
    "An invalid command was sent to the drive",
    "Error trying to write past the end of the media",
    "Invalid command field",
    "An incompatible parameter field was sent to the drive",
    "A command parameter is not supported",
    "A command parameter had an invalid value",
    "The SCSI/ATAPI bus was reset and caused a write failure",
    "A command parameter changed while in progress",
    "The disc is not compatible with the drive mode",
    "The drive does not recognize the format of the disc",
    "The disc format is not compatible with the drive",
    "The disc is of an unknown format",
    "The drive cannot write because of an incompatible format",
    "A disc is not present",
    "The drive had an unknown failure",
    "The drive has timed out while completing a command",
    "The disc could not be erased",
    "The Table of Contents is unrecoverable",
    "Error trying to write past the user area of the media",
    "Packet recording is not configured correctly",
    "The current track mode is incompatible with the disc format",
    "Packet recording has incorrect size",
    "A generic session closing error occurred",
    "Error closing Lead-in area",
    "Error closing Lead-out area",
    "While closing, the track was never completed",
    "Error attempting to write to a reserved track",
    "Power calibration area is full",
    "A flaw exists in the Power calibration area",
    "The disc's PMA could not be updated",
    "The disc's PMA is full",
    "Unknown error - use extended data for more information",
    "No Error Reported",
    "A seek command was interrupted by another command",
};
constexpr int PRIMO_ERRORE_UNITA = 1000;
constexpr int N_ERRORI_UNITA = sizeof ERRORI_UNITA / sizeof *ERRORI_UNITA;

// CD speed 1x in kB/s, tenths.
constexpr int DECIMI_KB_1X = 1764;

// Both libraries once per process; their messages are queued, never printed.
bool librerie() {
    // The initialiser runs once even with several threads calling, and its result is kept: after a
    // failure, later calls return false without trying again.
    static bool pronte = [] {
        if (burn_initialize() != 1) return false;
        if (iso_init() < 0) return false;
        burn_msgs_set_severities(const_cast<char*>("ALL"), const_cast<char*>("NEVER"), const_cast<char*>(""));
        iso_set_msgs_severities(const_cast<char*>("NEVER"), const_cast<char*>("NEVER"), const_cast<char*>(""));
        return true;
    }();
    return pronte;
}

std::string campo(const char* s, std::size_t n) {
    // strnlen bounds the read to the field's size, so a field filled to the end without a
    // terminator is still read correctly. Trailing blanks, the usual padding of drive
    // identification, are then cut.
    std::string t(s, strnlen(s, n));
    while (!t.empty() && t.back() == ' ') t.pop_back();
    return t;
}

// The most severe of libburn's queued reports, the latest among equals; the queue is emptied.
std::string ultimo_errore() {
    std::string out;
    int codice = 0, os = 0;
    char testo[BURN_MSGS_MESSAGE_LEN];
    char gravita[80];
    while (burn_msgs_obtain(const_cast<char*>("SORRY"), &codice, testo, &os, gravita) == 1) out = testo;
    return out;
}

void svuota_messaggi() {
    int codice = 0, os = 0;
    char testo[BURN_MSGS_MESSAGE_LEN];
    char gravita[80];
    // No message reaches the severity NEVER, so nothing is returned and the whole queue is
    // discarded. Old reports then cannot turn up as the cause of a later failure.
    burn_msgs_obtain(const_cast<char*>("NEVER"), &codice, testo, &os, gravita);
}

}  // namespace

std::string messaggio_errore_masterizzatore(int codice) {
    std::string testo;
    // Outside the table the text stays empty and only the number remains: 1002 gives "The drive is
    // not ready (1002).", while 7 gives " (7).".
    if (codice >= PRIMO_ERRORE_UNITA && codice < PRIMO_ERRORE_UNITA + N_ERRORI_UNITA)
        testo = ERRORI_UNITA[codice - PRIMO_ERRORE_UNITA];
    return testo + " (" + std::to_string(codice) + ").";
}

std::string descrivi_errore_masterizzatore(int tipo, int codice, const std::string& esteso) {
    switch (tipo) {
        case CD_BUFFER_LETTURA:
            return "The read buffer could not be initialized...check your memory/disc resources.";
        case CD_BUFFER_SCRITTURA:
            return "The write buffer could not be initialized...check your memory/disc resources.";
        case CD_ERRORE_FILE:
            return "A file error was encountered while writing the disc.";
        case CD_ERRORE_UNITA:
            // This code is tested before the table lookup because its useful part is the text in
            // `esteso`, which the table cannot supply.
            if (codice == CD_ERRORE_SCONOSCIUTO)
                return "An unknown device error has occurred (" + std::to_string(codice) +
                       ").\r\nExtended Error Data - " + esteso;
            return messaggio_errore_masterizzatore(codice);
        case 4:
            return "Tracks have been added the disc image...Please add tracks and try again.";
        case 5:
            return "Tracks have been added the disc image with an invalid format...Please try again.";
        default:
            return "Unknown writing error.";
    }
}

std::vector<int> velocita_scrittura(int massima) {
    std::vector<int> out;
    // Steps down by 4 while above 4, then halves: 16 gives 16, 12, 8, 4, 2, 1. From 1 the half
    // rounds to 0 and ends the loop; a maximum of 0 gives an empty list.
    for (int n = massima; n > 0;) {
        out.push_back(n);
        // Halves round to the even neighbour: 3 gives 2, 5 gives 2 then 1.
        n = n > 4 ? n - 4 : static_cast<int>(std::nearbyint(n / 2.0));
    }
    return out;
}

std::vector<Masterizzatore> elenco_masterizzatori(const std::string& unita_file) {
    std::vector<Masterizzatore> out;
    if (!librerie()) return out;
    static std::mutex m;
    // Held for the whole listing, since the scan works on state libburn keeps for the entire
    // process.
    std::lock_guard<std::mutex> guardia(m);
    burn_drive_info* info = nullptr;
    unsigned int n = 0;
    int rc;
    while ((rc = burn_drive_scan(&info, &n)) == 0) usleep(10000);
    if (rc > 0) {
        for (unsigned int i = 0; i < n; ++i) {
            char adr[BURN_DRIVE_ADR_LEN];
            // A drive whose address cannot be read is left out, as scegli could not be given
            // anything to choose it by.
            if (burn_drive_d_get_adr(info[i].drive, adr) <= 0) continue;
            out.push_back({adr, campo(info[i].vendor, sizeof info[i].vendor),
                           campo(info[i].product, sizeof info[i].product),
                           campo(info[i].revision, sizeof info[i].revision)});
        }
        // Scanned drives stay locked until given back: only the chosen one is taken again.
        for (unsigned int i = 0; i < n; ++i) burn_drive_info_forget(&info[i], 0);
        // The array is freed before the next scan, because libburn will not rescan while results
        // of an earlier one are outstanding. The names were copied into `out` beforehand.
        burn_drive_info_free(info);
    }
    if (!unita_file.empty()) {
        info = nullptr;
        std::string adr = unita_file;
        // This address is tried apart from the scan above and listed only if it can be grabbed.
        // The last argument, 0, leaves the tray alone, and the drive is released at once so that
        // scegli can take it later.
        if (burn_drive_scan_and_grab(&info, adr.data(), 0) == 1) {
            out.push_back({unita_file, campo(info[0].vendor, sizeof info[0].vendor),
                           campo(info[0].product, sizeof info[0].product),
                           campo(info[0].revision, sizeof info[0].revision)});
            burn_drive_release(info[0].drive, 0);
            burn_drive_info_free(info);
        }
    }
    svuota_messaggi();
    return out;
}

// `unita` points into `info`, so the two are set and cleared together, and a null `unita` means
// that no drive is chosen. `in_corso` stays true from a started write until controlla sees its end
// or rilascia cancels it.
struct ScritturaCD::Impl {
    burn_drive_info* info = nullptr;
    burn_drive* unita = nullptr;
    burn::burn_source* fifo = nullptr;
    burn_disc* disco = nullptr;
    burn_session* sessione = nullptr;
    burn_track* traccia = nullptr;
    bool in_corso = false;

    // Drops this side's references to the write objects. Null checks and resets let it run on a
    // half-built write, and again later without freeing twice.
    void libera_scrittura() {
        if (disco) burn_disc_free(disco);
        if (sessione) burn_session_free(sessione);
        if (traccia) burn_track_free(traccia);
        if (fifo) burn_source_free(fifo);
        disco = nullptr;
        sessione = nullptr;
        traccia = nullptr;
        fifo = nullptr;
    }
    void rilascia(int espelli) {
        if (!unita) return;
        // A write still running is cancelled and waited for: the drive cannot be given back mid-write.
        if (in_corso) {
            // Cancelling only asks the writing thread to stop; the loop below waits until the
            // drive is idle, because that thread still reads from the fifo freed further down.
            burn_drive_cancel(unita);
            while (burn_drive_get_status(unita, nullptr) != BURN_DRIVE_IDLE) usleep(10000);
            in_corso = false;
        }
        libera_scrittura();
        burn_drive_release(unita, espelli);
        // Freed last, since `unita` belongs to this array and is still needed for the release.
        burn_drive_info_free(info);
        info = nullptr;
        unita = nullptr;
    }
};

ScritturaCD::ScritturaCD() : d_(std::make_unique<Impl>()) {}
// Cancels a write still running and waits for it, then gives the drive back without ejecting.
ScritturaCD::~ScritturaCD() { d_->rilascia(0); }

bool ScritturaCD::scegli(const std::string& indirizzo) {
    // The previous drive goes first, so a failed or empty choice leaves none chosen rather than
    // the old one.
    d_->rilascia(0);
    if (!librerie() || indirizzo.empty()) return false;
    std::string adr = indirizzo;
    // The final 1 asks the drive to load its tray, so a disc lying in it can be examined. The
    // address is copied because libburn takes a writable buffer.
    if (burn_drive_scan_and_grab(&d_->info, adr.data(), 1) != 1) {
        esteso_ = ultimo_errore();
        d_->info = nullptr;
        return false;
    }
    d_->unita = d_->info[0].drive;
    return true;
}

bool ScritturaCD::scelto() const { return d_->unita != nullptr; }

int ScritturaCD::velocita_massima() const {
    if (!d_->unita) return 0;
    long kb = burn_drive_get_write_speed(d_->unita);
    // Converts kB/s to a multiple of 1x, rounding down: 7056 * 10 / 1764 = 40. Zero means no drive
    // or no speed reported.
    return kb > 0 ? static_cast<int>(kb * 10 / DECIMI_KB_1X) : 0;
}

bool ScritturaCD::disco_registrabile() const {
    // Only a blank disc passes; one already written is refused, even if it could take another
    // session.
    return d_->unita && burn_disc_get_status(d_->unita) == BURN_DISC_BLANK;
}

// Chains the pieces of the write: file, ISO image, fifo, track, session, disc. It returns once the
// write has started, not when it is finished, so the outcome comes only from controlla. A false
// return leaves the drive chosen and no write objects behind.
bool ScritturaCD::avvia(const std::string& file, const std::string& nome_su_disco, const std::string& etichetta,
                        int velocita) {
    esteso_.clear();
    if (!d_->unita || d_->in_corso) return false;
    // Clears earlier reports, so that a failure found by controlla is not explained by an old
    // message.
    svuota_messaggi();
    IsoImage* immagine = nullptr;
    if (iso_image_new(etichetta.c_str(), &immagine) < 0) return false;
    // The label goes as typed, an empty one too.
    iso_image_set_volume_id(immagine, etichetta.c_str());
    IsoNode* nodo = nullptr;
    IsoWriteOpts* opzioni = nullptr;
    ::burn_source* iso = nullptr;
    // The && chain skips the options when the file cannot be added, which leaves `opzioni` null
    // for the cleanup below.
    bool ok = iso_tree_add_new_node(immagine, iso_image_get_root(immagine), nome_su_disco.c_str(), file.c_str(),
                                    &nodo) >= 0 &&
              iso_write_opts_new(&opzioni, 0) >= 0;
    if (ok) {
        // Rock Ridge and Joliet keep the archive's long name with its blanks.
        iso_write_opts_set_iso_level(opzioni, 3);
        iso_write_opts_set_rockridge(opzioni, 1);
        iso_write_opts_set_joliet(opzioni, 1);
        iso_write_opts_set_joliet_long_names(opzioni, 1);
        // Lifts the ISO 9660 limits on characters in the volume label, which would otherwise not
        // admit lower-case letters.
        iso_write_opts_set_relaxed_vol_atts(opzioni, 1);
        ok = iso_image_create_burn_source(immagine, opzioni, &iso) >= 0;
    }
    // Freed on success and failure alike, before `ok` is tested: the burn source holds its own
    // reference to the image.
    if (opzioni) iso_write_opts_free(opzioni);
    iso_image_unref(immagine);
    if (!ok) return false;

    auto* sorgente = reinterpret_cast<burn::burn_source*>(iso);
    // Holds 2048 chunks of 2048 bytes, 4 MiB, to bridge pauses in reading the archive while the
    // disc is being written.
    d_->fifo = burn_fifo_source_new(sorgente, 2048, 2048, 0);
    burn_source_free(sorgente);  // the fifo holds it now
    if (!d_->fifo) return false;
    d_->disco = burn_disc_create();
    d_->sessione = burn_session_create();
    d_->traccia = burn_track_create();
    burn_disc_add_session(d_->disco, d_->sessione, BURN_POS_END);
    // Plain data track with no offset or tail; the 1 pads the last sector with zeros if the source
    // ends inside it.
    burn_track_define_data(d_->traccia, 0, 0, 1, BURN_MODE1);
    if (burn_track_set_source(d_->traccia, d_->fifo) != BURN_SOURCE_OK ||
        burn_session_add_track(d_->sessione, d_->traccia, BURN_POS_END) <= 0) {
        d_->libera_scrittura();
        return false;
    }
    burn_write_opts* o = burn_write_opts_new(d_->unita);
    burn_write_opts_set_perform_opc(o, 0);
    // The disc is closed after this session, so nothing can be added to it later.
    burn_write_opts_set_multi(o, 0);
    burn_write_opts_set_underrun_proof(o, 1);
    char motivi[BURN_REASONS_LEN];
    // Picks a write type suited to drive and disc. When none fits, `motivi` holds libburn's
    // reasons, which become the extended error text.
    if (burn_write_opts_auto_write_type(o, d_->disco, motivi, 0) == BURN_WRITE_NONE) {
        esteso_ = motivi;
        burn_write_opts_free(o);
        d_->libera_scrittura();
        return false;
    }
    // Turns the multiple back into kB/s: 40 gives 40 * 1764 / 10 = 7056. A speed of 0 or less
    // passes 0, which leaves libburn to use the fastest.
    burn_drive_set_speed(d_->unita, 0, velocita > 0 ? velocita * DECIMI_KB_1X / 10 : 0);
    burn_disc_write(o, d_->disco);
    burn_write_opts_free(o);
    while (burn_drive_get_status(d_->unita, nullptr) == BURN_DRIVE_SPAWNING) usleep(10000);
    // Set only after the drive has left the spawning state, since controlla takes an idle drive
    // together with this flag as the end of the write.
    d_->in_corso = true;
    return true;
}

// Meant to be polled. The call that finds the drive idle reports the result and frees the write
// objects; later calls return a default Avanzamento, so the caller must keep that one result.
ScritturaCD::Avanzamento ScritturaCD::controlla() {
    Avanzamento a;
    if (!d_->unita || !d_->in_corso) return a;
    burn_progress p{};
    if (burn_drive_get_status(d_->unita, &p) != BURN_DRIVE_IDLE) {
        a.stato = Stato::InCorso;
        // The total may still be 0 early in the write, hence the guard. 75000 of 300000 sectors
        // gives 25; the product is computed in 64 bits so that it cannot overflow.
        a.percento = p.sectors > 0 ? static_cast<int>(100LL * p.sector / p.sectors) : 0;
        return a;
    }
    d_->in_corso = false;
    if (burn_drive_wrote_well(d_->unita)) {
        a.stato = Stato::Completata;
        a.percento = 100;
    } else {
        a.stato = Stato::Fallita;
        int dimensione = 0, liberi = 0;
        char* testo_stato = nullptr;
        // A source that failed is the archive's reading; anything else is the drive's.
        int st = burn_fifo_inquire_status(d_->fifo, &dimensione, &liberi, &testo_stato);
        if (st == 3 || st == 7) {
            a.tipo = CD_ERRORE_FILE;
        } else {
            a.tipo = CD_ERRORE_UNITA;
            // With this code descrivi_errore_masterizzatore shows the extended text, filled just
            // below from libburn's queue.
            a.codice = CD_ERRORE_SCONOSCIUTO;
        }
        esteso_ = ultimo_errore();
    }
    // Comes after the fifo has been asked for its status, because this frees it.
    d_->libera_scrittura();
    return a;
}

// Ejects the disc and gives up the drive, so scegli is needed before another avvia. Called during
// a write, it cancels it.
void ScritturaCD::concludi() { d_->rilascia(1); }

}  // namespace maintenance
