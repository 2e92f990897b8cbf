-- wrk script: a mixed load on a seeded board of ENTRIES names: one add (a new best score)
-- for every nine downloads, so the cached board answer keeps being rebuilt.
-- Arguments: WRITE_CODE READ_CODE ENTRIES
local thread_count = 0

function setup(thread)
  thread:set("id", thread_count)
  thread_count = thread_count + 1
end

function init(args)
  write_code = args[1]
  read_code = args[2]
  entries = tonumber(args[3])
  counter = 0
end

function request()
  counter = counter + 1
  if counter % 10 ~= 0 then
    return wrk.format("GET", "/lb/" .. read_code .. "/pipe/")
  end
  local slice = math.floor(entries / 4)
  local name = string.format("player%04d", (id * slice + counter % slice) % entries)
  return wrk.format("GET", "/lb/" .. write_code .. "/add/" .. name .. "/" .. (2000000 + counter))
end
