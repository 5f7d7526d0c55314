#pragma once
// Reads back what a file-backed CD drive holds: the ISO image's volume label and a file of its root.
#include <libisofs/libisofs.h>

#include <optional>
#include <string>

namespace test {

struct DiscoLetto {
    std::string etichetta;
    std::optional<std::string> file;  // the bytes of the file asked for, when the root holds it
};

inline std::optional<DiscoLetto> leggi_disco(const std::string& immagine, const std::string& nome) {
    IsoDataSource* src = nullptr;
    if (iso_data_source_new_from_file(immagine.c_str(), &src) < 0) return std::nullopt;
    IsoReadOpts* opzioni = nullptr;
    IsoImage* img = nullptr;
    std::optional<DiscoLetto> out;
    if (iso_read_opts_new(&opzioni, 0) >= 0 && iso_image_new("", &img) >= 0 &&
        iso_image_import(img, src, opzioni, nullptr) >= 0) {
        DiscoLetto d;
        const char* v = iso_image_get_volume_id(img);
        d.etichetta = v ? v : "";
        IsoNode* nodo = nullptr;
        if (iso_dir_get_node(iso_image_get_root(img), nome.c_str(), &nodo) == 1 &&
            iso_node_get_type(nodo) == LIBISO_FILE) {
            IsoStream* s = iso_file_get_stream(reinterpret_cast<IsoFile*>(nodo));
            if (iso_stream_open(s) >= 0) {
                std::string byte;
                char buf[65536];
                int n;
                while ((n = iso_stream_read(s, buf, sizeof buf)) > 0) byte.append(buf, static_cast<std::size_t>(n));
                iso_stream_close(s);
                if (n == 0) d.file = byte;
            }
        }
        out = d;
    }
    if (img) iso_image_unref(img);
    if (opzioni) iso_read_opts_free(opzioni);
    iso_data_source_unref(src);
    return out;
}

}  // namespace test
