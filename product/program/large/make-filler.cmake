# Writes OUTPUT: SIZE_MIB mebibytes of text-like filler that compresses about as well as
# program code does. The same arguments give the same bytes.
set(alphabet "etaoinshrdlu .,ETAOIN0123")
set(filler "")
math(EXPR blocks "${SIZE_MIB} * 16")
foreach(block RANGE 1 ${blocks})
  string(RANDOM LENGTH 65536 ALPHABET "${alphabet}" RANDOM_SEED ${block} text)
  string(APPEND filler "${text}")
endforeach()
file(WRITE ${OUTPUT} "${filler}")
