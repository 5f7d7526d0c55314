#pragma once
// Days numbered from 30 December 1899: the agenda's keys, and the serial number workbooks give a date.
#include <string>

namespace office {

// Serials of a workbook of the 1904 date system count days from 1 January 1904.
inline constexpr double GIORNI_1900_1904 = 1462;

long numero_giorno(int anno, int mese, int giorno);
void data_del_giorno(long numero, int& anno, int& mese, int& giorno);
// An ISO date, "2025-03-15" or "2025-03-15T10:30:00": its serial, the time as the fraction. False for any other
// text.
bool data_seriale(const std::string& iso, double& seriale);

}  // namespace office
