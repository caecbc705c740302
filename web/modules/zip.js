// SPDX-License-Identifier: MIT
// The ZIP archive of the products: stored entries, no compression, one date.
import {joined} from "./bytes.js";

// The DOS date and time of `when` in local time, as a ZIP entry carries them: the
// date from 1980 (earlier clocks are taken as 1 January 1980), the time in
// two-second steps.
function dosDateTime(when) {
  if (when.getFullYear() < 1980) return {date: (0 << 9) | (1 << 5) | 1, time: 0};
  return {
    date: ((when.getFullYear() - 1980) << 9) | ((when.getMonth() + 1) << 5) | when.getDate(),
    time: (when.getHours() << 11) | (when.getMinutes() << 5) | (when.getSeconds() >> 1),
  };
}

// A ZIP archive of `entries` ({name, bytes}), stored without compression, each
// entry dated `when` (the page gives the time of the conversion).
export function zipOf(entries, when = new Date()) {
  const crcTable = new Uint32Array(256);
  for (let n = 0; n < 256; ++n) {
    let c = n;
    for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    crcTable[n] = c >>> 0;
  }
  const crc32 = (bytes) => {
    let c = 0xffffffff;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    return (c ^ 0xffffffff) >>> 0;
  };
  const {date, time} = dosDateTime(when);
  const parts = [];
  const central = [];
  let offset = 0;
  for (const {name, bytes} of entries) {
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(bytes);
    const local = new DataView(new ArrayBuffer(30));
    local.setUint32(0, 0x04034b50, true);
    local.setUint16(4, 10, true);
    local.setUint16(10, time, true);
    local.setUint16(12, date, true);
    local.setUint32(14, crc, true);
    local.setUint32(18, bytes.length, true);
    local.setUint32(22, bytes.length, true);
    local.setUint16(26, nameBytes.length, true);
    parts.push(new Uint8Array(local.buffer), nameBytes, bytes);
    const record = new DataView(new ArrayBuffer(46));
    record.setUint32(0, 0x02014b50, true);
    record.setUint16(4, 10, true);
    record.setUint16(6, 10, true);
    record.setUint16(12, time, true);
    record.setUint16(14, date, true);
    record.setUint32(16, crc, true);
    record.setUint32(20, bytes.length, true);
    record.setUint32(24, bytes.length, true);
    record.setUint16(28, nameBytes.length, true);
    record.setUint32(42, offset, true);
    central.push(new Uint8Array(record.buffer), nameBytes);
    offset += 30 + nameBytes.length + bytes.length;
  }
  const centralBytes = joined(central);
  const tail = new DataView(new ArrayBuffer(22));
  tail.setUint32(0, 0x06054b50, true);
  tail.setUint16(8, entries.length, true);
  tail.setUint16(10, entries.length, true);
  tail.setUint32(12, centralBytes.length, true);
  tail.setUint32(16, offset, true);
  return joined([...parts, centralBytes, new Uint8Array(tail.buffer)]);
}
