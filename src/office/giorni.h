#pragma once
// Days numbered from 30 December 1899: the agenda's keys, and the serial number workbooks give a date.

namespace office {

long numero_giorno(int anno, int mese, int giorno);
void data_del_giorno(long numero, int& anno, int& mese, int& giorno);

}  // namespace office
